/*
 * Checks how the main window's resize routine places its panels, menu buttons and grid columns, by
 * comparing each control's geometry with rectangles recomputed here in twips and converted through
 * the window's own Px and Twips. Each test runs on a fresh frmMain that the fixture builds after
 * the application state is reset and English is set. SizeTo resizes and then calls Form_Resize
 * explicitly, so every expectation reads the layout of that one call. ShowPanel hides every panel
 * frame before showing one, because the layout acts on the first visible panel. The cases cover
 * the minimum-size clamp, service and user modes, languages, display fonts and the screen's
 * available area.
 */
#include "browser/data_panel.h"
#include "browser/lastcal_panel.h"
#include "common/appstate.h"
#include "common/resstrings.h"
#include "download/download_panel.h"
#include "mainwindow/frmMain.h"
#include "settings/instrument_panel.h"
#include "settings/settings_panel.h"
#include "views/view_panel.h"
#include "common/widgets/grid_writer.h"
#include "common/widgets/twips_geometry.h"
#include "graph/ucltalgraph.h"
#include "screen_area.h"
#include "temp_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// The window is rebuilt for every test. home is declared before w, so it is destroyed after the
// window; it supplies the file paths that one test writes.
class Layout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State is reset before the window is built, so no ServiceMode, UMode or DisplayFont from
        // an earlier test reaches the constructor or LoadCaptions.
        ResetAppState();
        SetResLanguage(ResLanguage::English);
        w = std::make_unique<frmMain>();
        // LoadCaptions runs after SetResLanguage, so the captions are the English texts.
        w->LoadCaptions();
    }
    void TearDown() override
    {
        // The window goes first, so it never runs against the restored system language or the
        // reset tables.
        w.reset();
        ResetResTables();
        SetResLanguage(ResLanguage::System);
        ResetAppState();
    }

    void ShowPanel(int index)
    {
        // Every frame is hidden first; otherwise a lower-indexed frame left visible would be the
        // one laid out.
        for (QGroupBox* panel : w->fraMenu)
            panel->setVisible(false);
        w->fraMenu(index)->setVisible(true);
    }
    void SizeTo(int widthPx, int heightPx)
    {
        w->resize(widthPx, heightPx);
        // Form_Resize is called explicitly, so the checks that follow read the layout for this
        // size. The window may clamp the request, so tests read w->size() rather than the
        // arguments.
        w->Form_Resize();
    }
    // A rectangle given in twips, as the window places it in pixels.
    QRect Tw(double left, double top, double width, double height) const
    {
        // Negative sizes become 0, as the layout keeps them; Tw(0, 0, -50, 200) gives a zero-width
        // rectangle.
        return QRect(w->Px(left), w->Px(top), std::max(0, w->Px(width)), std::max(0, w->Px(height)));
    }
    // The panel frames' size in twips, as the window computes it.
    double PanelW() const
    {
        const double sw = w->Twips(w->width());
        // The menu column takes 12% of the width, and 240 twips more go to margins. For example,
        // sw = 24000 gives 24000 - 2880 - 240 = 20880.
        return sw - 0.12 * sw - 240;
    }
    // The frames start 120 twips down and are 180 twips shorter than the window.
    double PanelH() const { return w->Twips(w->height()) - 180; }
    // A column width in twips, rounded as the layout rounds it.
    static int Col(double twips) { return static_cast<int>(std::nearbyint(twips)); }
    static int ColWidth(DataGrid* grid, int col) { return grid->ColWidth(col); }

    TempHome home;
    std::unique_ptr<frmMain> w;
};

// Every named control shown inside a panel lies within its container, and
// every panel and menu button within the window.
void ExpectEverythingInside(const frmMain& w, const std::string& where)
{
    const QRect client(0, 0, w.width(), w.height());
    for (QPushButton* b : w.cmdInst)
        EXPECT_TRUE(client.contains(b->geometry())) << where << ": " << b->objectName().toStdString();
    for (QGroupBox* panel : w.fraMenu) {
        if (!panel->isVisibleTo(&w))
            continue;
        EXPECT_TRUE(client.contains(panel->geometry())) << where << ": " << panel->objectName().toStdString();
        for (QWidget* child : panel->findChildren<QWidget*>()) {
            const QString name = child->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !child->isVisibleTo(panel))
                continue;
            const QWidget* parent = child->parentWidget();
            const QRect inside(0, 0, parent->width(), parent->height());
            EXPECT_TRUE(inside.contains(child->geometry()))
                << where << ": " << name.toStdString() << " at " << child->geometry().x() << ","
                << child->geometry().y() << " " << child->width() << "x" << child->height() << " in "
                << parent->objectName().toStdString() << " " << parent->width() << "x" << parent->height();
        }
    }
}

} // namespace

TEST_F(Layout, NeverBelowTheMinimumSize)
{
    // 11640 x 8250 twips is the smallest size the window accepts, converted to pixels.
    const int minW = w->Px(11640), minH = w->Px(8250);
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // Both dimensions below the minimum are both clamped; too narrow or too short clamps only that
    // side; a large request is untouched.
    for (const Case& c : {Case{w->Px(11000), w->Px(8000), minW, minH}, Case{300, 900, minW, 900},
                          Case{1000, 200, 1000, minH}, Case{1600, 1000, 1600, 1000}}) {
        SizeTo(c.width, c.height);
        EXPECT_EQ(w->size(), QSize(c.expectedWidth, c.expectedHeight)) << c.width << "x" << c.height;
        // The panels are placed for the clamped size.
        const double sw = w->Twips(c.expectedWidth), sh = w->Twips(c.expectedHeight);
        // The frame and the first menu button follow the clamped size: a 300 px request is laid
        // out at minW.
        EXPECT_EQ(w->fraMenu(5)->geometry(), Tw(0, 120, sw - 0.12 * sw - 240, sh - 180));
        EXPECT_EQ(w->cmdInst(0)->geometry(), Tw(sw - 0.12 * sw - 120, 180, 0.12 * sw, (sh - 840) / 6));
    }
}

TEST_F(Layout, MinimisedWindowIsLeftAlone)
{
    ShowPanel(0);
    SizeTo(1600, 1000);
    // Geometry from a normal layout is remembered before the window is minimised.
    const QRect log = w->Download().rtbLog->geometry(), menu = w->cmdInst(3)->geometry();
    w->setWindowState(Qt::WindowMinimized);
    w->resize(900, 700);
    // A resize and layout while minimised must move neither the log nor the menu button.
    w->Form_Resize();
    EXPECT_EQ(w->Download().rtbLog->geometry(), log);
    EXPECT_EQ(w->cmdInst(3)->geometry(), menu);
}

TEST_F(Layout, MenuColumnAtTheRightEdge)
{
    ShowPanel(2);
    SizeTo(1600, 1000);
    const double sw = w->Twips(1600), sh = w->Twips(1000);
    // Six buttons share the height left after 840 twips of top margin, gaps and bottom margin.
    const double bw = 0.12 * sw, bh = (sh - 840) / 6;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(w->cmdInst(k)->geometry(), Tw(sw - bw - 120, 180 + k * (bh + 120), bw, bh)) << k;
}

TEST_F(Layout, DownloadCommandColumnFollowsTheMode)
{
    // spare is subtracted from the command frame's height before it is divided into slotCount
    // equal button heights. centreOffset shifts the centred frame vertically.
    struct Case {
        bool service;
        std::vector<int> shown;
        std::vector<int> hidden;
        double spare;
        int slotCount;
        double centreOffset;
    };
    // User mode shows six commands and service mode eight; in both, slotCount is three more than
    // the number shown.
    for (const Case& c : {Case{false, {0, 1, 2, 3, 7, 8}, {4, 5, 6, 9, 10}, 900, 9, 0},
                          Case{true, {0, 1, 2, 3, 6, 7, 8, 10}, {4, 5, 9}, 1080, 11, -240}}) {
        // The second case runs on the same window as the first, so both panel and size are laid
        // out again after the mode changes.
        App().ServiceMode = c.service;
        ShowPanel(0);
        SizeTo(1600, 1000);
        const double PW = PanelW(), PH = PanelH();
        // The right-hand column: the automatic-mode frame above the command frame.
        const double logW = 0.6 * PW;
        // Heights the layout keeps are read back from the controls (whole pixels).
        const double autoH = w->Twips(w->Download().fraDown(1)->height());
        EXPECT_EQ(w->Download().fraDown(1)->geometry(), Tw(120 + logW + 60, 240, PW - logW - 240, autoH));
        // The command frame fills the panel height below the automatic frame, less 240 twips above
        // and 120 below.
        const double cmdH = PH - 240 - autoH - 120;
        EXPECT_EQ(w->Download().fraDown(2)->geometry(), Tw(120 + logW + 60, 240 + autoH, PW - logW - 240, cmdH));

        // For example, cmdH = 6000 in user mode gives h = (6000 - 900) / 9 ≈ 566.7 twips per
        // button.
        const double h = (cmdH - c.spare) / c.slotCount;
        double top = 240;
        for (int index : c.shown) {
            QPushButton* b = w->Download().cmdDown(index);
            EXPECT_TRUE(b->isVisibleTo(w.get())) << c.service << " cmdDown " << index;
            // Buttons are placed in the command frame's coordinates: 120 twips in, and 240 twips
            // narrower than the frame.
            EXPECT_EQ(b->geometry(), Tw(120, top, PW - logW - 240 - 240, h)) << c.service << " cmdDown " << index;
            // Hidden buttons take no slot; top advances only past the buttons that are shown.
            top += h + 120;
        }
        for (int index : c.hidden)
            EXPECT_FALSE(w->Download().cmdDown(index)->isVisibleTo(w.get())) << c.service << " cmdDown " << index;

        // logTop stacks fraDown(0), a 60-twip gap, the title label and 120 more, each height read
        // back from its control.
        const double logTop = 240 + w->Twips(w->Download().fraDown(0)->height()) + 60 + w->Twips(w->Download().lblTitle(0)->height()) + 120;
        // The box spans the log width and the height left above the lower 55% of the panel, less
        // 240.
        const double boxW = logW, boxH = PH - logTop - 0.55 * PH - 240;
        // The 5055 x 1095 frame is centred in that box; in service mode it is raised 240 twips.
        const double centreTop = boxH / 2 - 1095.0 / 2 + c.centreOffset;
        EXPECT_EQ(w->Download().fraDown3Ceneter->geometry(), Tw(boxW / 2 - 5055.0 / 2, centreTop, 5055, 1095));
        // picOptionToHalvane is visible only in service mode, and there it sits directly under the
        // centred frame, 615 twips high.
        EXPECT_EQ(w->Download().picOptionToHalvane->isVisibleTo(w.get()), c.service);
        if (c.service) {
            EXPECT_EQ(w->Download().picOptionToHalvane->geometry(),
                      Tw(boxW / 2 - 5055.0 / 2, centreTop + 1095, 5055, 615));
        }
    }
}

TEST_F(Layout, NoVisibleControlOutsideItsPanel)
{
    for (bool service : {false, true}) {
        App().ServiceMode = service;
        for (int panel = 0; panel < 6; ++panel) {
            // A 1 x 1 request is clamped to the minimum, so each panel is checked at both the
            // smallest size and a large one.
            for (const QSize& size : {QSize(1, 1), QSize(1600, 1000)}) {
                ShowPanel(panel);
                // chkOutline is forced visible, so the check covers it on every panel.
                w->View().chkOutline->setVisible(true);
                if (panel == 3) {
                    // The graph with its check boxes and the summary above it.
                    w->View().optBrowse(1)->setChecked(true);
                    w->View().vfgSummary->setVisible(true);
                    for (QCheckBox* box : w->View().chkBrowse)
                        box->setVisible(true);
                }
                SizeTo(size.width(), size.height());
                const std::string where = "panel " + std::to_string(panel) + (service ? " service " : " user ") +
                                          std::to_string(w->width()) + "x" + std::to_string(w->height());
                ExpectEverythingInside(*w, where);
                if (panel == 5) {
                    // The calibration frame in the place of the status frame.
                    w->Settings().fraOption(1)->setVisible(false);
                    w->Settings().fraOption(2)->setVisible(true);
                    w->Settings().fraAD->setVisible(true);
                    w->Settings().fraG2->setVisible(true);
                    w->Form_Resize();
                    ExpectEverythingInside(*w, where + " calibration");
                    w->Settings().fraOption(1)->setVisible(true);
                    w->Settings().fraOption(2)->setVisible(false);
                }
            }
        }
    }
}

TEST_F(Layout, OnlyTheFirstVisiblePanelIsLaidOut)
{
    ShowPanel(1);
    // Panels 1 and 2 are both visible; only panel 1, the lower index, is laid out, so panel 2's
    // tree keeps its earlier geometry.
    w->fraMenu(2)->setVisible(true);
    const QRect tree = w->Data().tvwLog->geometry();
    SizeTo(1600, 1000);
    EXPECT_EQ(w->Data().tvwLog->geometry(), tree);
    const double W = PanelW(), H = PanelH();
    // fraInst takes a quarter of the width and 45% of the height; the sensor grid fills the space
    // below it after a 120-twip gap.
    EXPECT_EQ(w->Instrument().fraInst->geometry(), Tw(120, 240, 0.25 * W, 0.45 * H));
    EXPECT_EQ(w->Instrument().vfgInstSensor->geometry(), Tw(120, 240 + 0.45 * H + 120, W - 240, H - 240 - 0.45 * H - 360));
}

TEST_F(Layout, ColumnWidthsByLanguageAndMode)
{
    // Information panel: the sensor grid by language.
    for (ResLanguage language : {ResLanguage::English, ResLanguage::Japanese}) {
        // The language is switched at run time, and the sensor column shares follow it: English
        // 25/10/65, Japanese 25/5/70. The last share is divided by three over columns 2 and 3.
        SetResLanguage(language);
        ShowPanel(1);
        // Five columns are used; the fifth is expected to stay at 100.
        w->Instrument().vfgInstSensor->setColumnCount(5);
        SizeTo(1600, 1000);
        const double g = PanelW() - 240;
        const bool en = language == ResLanguage::English;
        // For example, g = 20640 in English gives 5160, 2064, 4472 and 4472.
        const std::vector<int> expected = {Col(0.25 * g), Col((en ? 0.10 : 0.05) * g),
                                           Col((en ? 0.65 : 0.70) * g / 3), Col((en ? 0.65 : 0.70) * g / 3), 100};
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(ColWidth(w->Instrument().vfgInstSensor, c), expected[size_t(c)]) << en << " column " << c;
    }
    // English is restored so the settings grid below uses its English table.
    SetResLanguage(ResLanguage::English);

    // Settings grid: the divisor of the run is one more than its length.
    ShowPanel(5);
    w->Settings().vfgOption->setColumnCount(2);
    SizeTo(1600, 1000);
    const double ow = PanelW() - 240;
    // With two columns only column 0 is sized, at 15%; the last column stays at 100.
    EXPECT_EQ(ColWidth(w->Settings().vfgOption, 0), Col(0.15 * ow));
    EXPECT_EQ(ColWidth(w->Settings().vfgOption, 1), 100);
    // UMode is set after the first layout, so Form_Resize runs again to apply it.
    App().UMode = true;
    w->Settings().vfgOption->setColumnCount(5);
    w->Form_Resize();
    EXPECT_EQ(ColWidth(w->Settings().vfgOption, 1), Col(0.08 * ow));
    // For example, ow = 20640 gives 1651 for column 1 and 5298 for columns 2 and 3.
    EXPECT_EQ(ColWidth(w->Settings().vfgOption, 2), Col(0.77 * ow / 3));
    EXPECT_EQ(ColWidth(w->Settings().vfgOption, 3), Col(0.77 * ow / 3));
    EXPECT_EQ(ColWidth(w->Settings().vfgOption, 4), 100);
    const double cw = w->Twips(w->Settings().vfgCal->width());
    // The calibration grid's column 1 is sized from its own width, not the panel's.
    EXPECT_EQ(ColWidth(w->Settings().vfgCal, 1), Col(0.1 * cw));

    // Grids of a column count outside the tables keep their widths.
    auto keeps = [&](DataGrid* grid, int panel, int cols) {
        ShowPanel(panel);
        // Without texts, so that no column is widened to fit one.
        grid->Clear();
        grid->setColumnCount(cols);
        for (int c = 0; c < cols; ++c)
            grid->SetColWidth(c, 777);
        w->Form_Resize();
        for (int c = 0; c < cols; ++c)
            EXPECT_EQ(ColWidth(grid, c), 777) << grid->objectName().toStdString() << " column " << c;
    };
    keeps(w->Data().vfgLog, 2, 6);
    keeps(w->View().vfgBrowse, 3, 9);
    for (QRadioButton* option : w->LastCal().optHistory) {
        // autoExclusive is turned off first, because a checked exclusive radio button cannot be
        // unchecked by setChecked(false).
        option->setAutoExclusive(false);
        option->setChecked(false);
    }
    keeps(w->LastCal().vfgHistory, 4, 8);
}

TEST_F(Layout, SettingsGridKeepsItsWidthsForAnUnknownLanguage)
{
    QFile table(home.file("odd.tsv"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // A one-row table is written and loaded in place of the English resources.
    table.write("101\tFR\n");
    table.close();
    ASSERT_TRUE(LoadResTableFile(ResLanguage::English, table.fileName()));
    ShowPanel(5);
    // The calibration frame is hidden, yet its grid's widths are still checked below.
    w->Settings().fraOption(2)->setVisible(false);
    // Without texts of its own (this table has none) the calibration grid
    // shows its widths as set.
    w->Settings().vfgCal->Clear();
    w->Settings().vfgOption->setColumnCount(4);
    for (int c = 0; c < 4; ++c)
        w->Settings().vfgOption->SetColWidth(c, 555);
    SizeTo(1600, 1000);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(ColWidth(w->Settings().vfgOption, c), 555) << c;
    // The hidden calibration grid's columns still follow its width.
    const double cw = w->Twips(w->Settings().vfgCal->width());
    // Columns 0 and 2 of the calibration grid each take 30% of its width.
    EXPECT_EQ(ColWidth(w->Settings().vfgCal, 0), Col(0.3 * cw));
    EXPECT_EQ(ColWidth(w->Settings().vfgCal, 2), Col(0.3 * cw));
}

TEST_F(Layout, DataViewTableAndGraph)
{
    ShowPanel(3);
    for (QCheckBox* box : w->View().chkBrowse)
        box->setVisible(true);
    // Option 0 shows the table: the check boxes are hidden again despite being shown above, and
    // chkEvent is shown.
    w->View().optBrowse(0)->setChecked(true);
    SizeTo(1600, 1000);
    for (QCheckBox* box : w->View().chkBrowse)
        EXPECT_FALSE(box->isVisibleTo(w.get())) << box->objectName().toStdString();
    EXPECT_TRUE(w->View().vfgBrowse->isVisibleTo(w.get()));
    EXPECT_FALSE(w->View().talGraph->isVisibleTo(w.get()));
    EXPECT_TRUE(w->View().chkEvent->isVisibleTo(w.get()));

    // Option 1 shows the graph with its combo box and hides the table and chkEvent.
    w->View().optBrowse(1)->setChecked(true);
    w->Form_Resize();
    EXPECT_FALSE(w->View().vfgBrowse->isVisibleTo(w.get()));
    EXPECT_TRUE(w->View().talGraph->isVisibleTo(w.get()));
    EXPECT_TRUE(w->View().cmbBrowse->isVisibleTo(w.get()));
    EXPECT_FALSE(w->View().chkEvent->isVisibleTo(w.get()));
    // The graph starts with the table and is 680 twips shorter.
    const QRect table = w->View().vfgBrowse->geometry(), graph = w->View().talGraph->geometry();
    EXPECT_EQ(graph.top(), table.top());
    // The 15-twip tolerance allows for each height being rounded to whole pixels.
    EXPECT_NEAR(w->Twips(table.height() - graph.height()), 680, 15);

    // The buttons end at the table's right edge and share button 4's size.
    EXPECT_EQ(w->View().cmdBrowse(4)->geometry().right(), table.right());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->View().cmdBrowse(i)->size(), w->View().cmdBrowse(4)->size()) << i;
        // Buttons 0 to 3 match button 4's size and run left to right.
        EXPECT_LT(w->View().cmdBrowse(i)->geometry().left(), w->View().cmdBrowse(i + 1)->geometry().left()) << i;
    }
}

TEST_F(Layout, SizesNeverGoNegative)
{
    // A very tall automatic-mode frame leaves no room for the command frame.
    ShowPanel(0);
    // fraDown(1) is made 20000 twips tall. Even at the minimum height of 8250 twips nothing is
    // left for fraDown(2), whose height must come out as 0, not negative.
    MoveTwips(w->Download().fraDown(1), 0, 0, 3000, 20000);
    App().ServiceMode = true;
    SizeTo(1, 1);
    EXPECT_EQ(w->Download().fraDown(2)->height(), 0);
    for (QPushButton* b : w->Download().cmdDown) {
        if (!b->isVisibleTo(w.get()))
            continue;
        EXPECT_GE(b->width(), 0);
        // Visible command buttons get zero height, and their widths stay non-negative.
        EXPECT_EQ(b->height(), 0) << b->objectName().toStdString();
    }
    // The menu column is laid out after the panel.
    const double sw = w->Twips(w->width());
    // The menu column is still placed from the window width after the panel's negative remainders
    // are clamped.
    EXPECT_EQ(w->cmdInst(0)->geometry().left(), w->Px(sw - 0.12 * sw - 120));
}

// The smallest window grows with the display font, as its rows of text do,
// yet never beyond the area the screen leaves for windows; a smaller font
// keeps the design.
TEST_F(Layout, MinimumSizeFollowsTheDisplayFont)
{
    // The available screen area is 1024 x 768 while area lives.
    ScreenAreaGuard area(QRect(0, 0, 1024, 768));
    const QSize design(w->Px(11640), w->Px(8250));
    // smallest applies a font, runs a layout so the window takes its new minimum, then requests 1
    // x 1 so the size returned is that minimum.
    auto smallest = [this](const QString& family, float points) {
        App().DisplayFont = FontSetting{family, points};
        w->ApplyDisplayFont();
        w->Form_Resize(); // takes the new smallest size
        SizeTo(1, 1);
        return w->size();
    };
    // 9 pt Sans Serif and 8 pt DejaVu Sans both keep the design size.
    EXPECT_EQ(smallest(QStringLiteral("Sans Serif"), 9), design);
    EXPECT_EQ(smallest(QStringLiteral("DejaVu Sans"), 8), design);
    const QSize eleven = smallest(QStringLiteral("DejaVu Sans"), 11);
    EXPECT_GT(eleven.width(), design.width());
    EXPECT_GT(eleven.height(), design.height());
    EXPECT_LT(eleven.width(), 1024);
    // At 12 pt the width would pass the smallest screen's.
    const QSize twelve = smallest(QStringLiteral("DejaVu Sans"), 12);
    // At 12 pt the width is capped at the screen's 1024, while the height still grows.
    EXPECT_EQ(twelve.width(), 1024);
    EXPECT_GT(twelve.height(), eleven.height());
    EXPECT_LE(twelve.height(), 768);
    // A desktop panel leaves less: the 12 pt height would pass what it
    // leaves of the smallest screen, 11 pt fits.
    SetAvailableArea(QRect(0, 0, 1024, 738));
    // With 738 px available, 12 pt is capped in both dimensions, while 11 pt and the 9 pt default
    // are unchanged.
    EXPECT_EQ(smallest(QStringLiteral("DejaVu Sans"), 12), QSize(1024, 738));
    EXPECT_EQ(smallest(QStringLiteral("DejaVu Sans"), 11), eleven);
    EXPECT_EQ(smallest(QStringLiteral("Sans Serif"), 9), design);
}

// A display font that grows the panels and is then given back (settings
// read again after a reset) leaves every panel as the default font lays it
// out.
TEST_F(Layout, PanelsShrinkBackWithASmallerFont)
{
    App().ServiceMode = true;
    // Every named widget outside Qt's own qt_ children is mapped to its rectangle; a repeated name
    // keeps only the last one found.
    auto geometries = [this] {
        std::map<QString, QRect> placed;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            const QString name = c->objectName();
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
                placed[name] = c->geometry();
        }
        return placed;
    };
    // Panel 6 stands for the settings panel with its calibration frame.
    auto layOut = [this](const FontSetting& font, int panel) {
        App().DisplayFont = font;
        w->ApplyDisplayFont();
        ShowPanel(std::min(panel, 5));
        SettingsPanel& settings = w->Settings();
        settings.fraModel->setVisible(true);
        settings.fraOption(1)->setVisible(panel != 6);
        for (QWidget* calibration : {static_cast<QWidget*>(settings.fraOption(2)),
                                     static_cast<QWidget*>(settings.fraAD), static_cast<QWidget*>(settings.fraG2)})
            calibration->setVisible(panel == 6);
        // The size is the same every time, so only the font changes the geometry.
        SizeTo(1024, 768);
    };
    for (int panel = 0; panel <= 6; ++panel) {
        layOut(FontSetting{}, panel);
        const auto before = geometries();
        layOut(FontSetting{QStringLiteral("DejaVu Sans"), 12}, panel);
        // The 12 pt font must change some geometry; otherwise the shrink-back check would prove
        // nothing.
        EXPECT_NE(geometries(), before) << "panel " << panel << " does not grow";
        layOut(FontSetting{}, panel);
        const auto after = geometries();
        for (const auto& [name, rect] : before)
            EXPECT_EQ(after.at(name), rect) << "panel " << panel << ": " << name.toStdString();
    }
}
