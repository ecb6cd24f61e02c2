/*
 * A dialog that lists replacement gases as options of which at most one is checked, with OK
 * enabled only once one is chosen. SetSpecType and SetGasNo each store their value and rebuild the
 * list through FillGasList. FillGasList takes each option's caption and visibility from
 * BuildGasList over ReplacementGasTable, clears the choice, and may widen a window that is not yet
 * shown. Form_Resize runs on every resize and places the frame, the two buttons and the shown
 * options in twips. OK accepts with m_flags true only while m_selNum holds a choice; Cancel
 * rejects with m_flags false.
 */
#include "settings/frmGasSel.h"

#include "common/appstate.h"
#include "common/services.h"
#include "common/widgets/control_factory.h"
#include "common/widgets/keyboard_cues.h"
#include "common/widgets/text_room.h"
#include "common/widgets/twips_geometry.h"
#include "settings/setpoint_rules.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {
// Sizes in twips, turned into pixels through PxAt or placed through MoveTwips.
constexpr double kStartWidth = 4800;
constexpr double kStartHeight = 2800;
constexpr double kOptionHeight = 300;
constexpr double kButtonHeight = 372;
}

frmGasSel::frmGasSel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGasSel"));
    // Fixed texts of this window, the same in every language.
    setWindowTitle(QStringLiteral("Gas Select"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    fraGasSel = NewGroup(this, QStringLiteral("fraGasSel"), 0, 0, kStartWidth, 2000);
    fraGasSel->setTitle(QStringLiteral("Select List"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int i = 0; i < optGasList.Count(); ++i) {
        optGasList[i] = NewOption(fraGasSel, Indexed("optGasList", i), 60, 240, 1000, kOptionHeight);
        m_group->addButton(optGasList(i), i);
    }
    TabToCheckedOption(m_group->buttons());
    // The choice follows the option however it was set (mouse, keyboard,
    // accessibility or code); the list's own reset clears without choosing.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // An option losing its check (to another option or to the reset in FillGasList) also
        // toggles; only the option being checked counts as a choice.
        if (on)
            optGasList_Click(id);
    });
    for (int i = 0; i < cmdGasSel.Count(); ++i) {
        cmdGasSel[i] = NewButton(this, Indexed("cmdGasSel", i), 0, 0, 1000, kButtonHeight);
        // i is captured by value, so each button passes its own index: 0 is OK and 1 is Cancel, as
        // the captions below set.
        connect(cmdGasSel(i), &QPushButton::clicked, this, [this, i] { cmdGasSel_Click(i); });
    }
    cmdGasSel(0)->setText(QStringLiteral("OK"));
    cmdGasSel(1)->setText(QStringLiteral("Cancel"));
    if (App().DisplayFont)
        SetFontThroughout(this, FontFromSetting(*App().DisplayFont));

    setMinimumSize(PxAt(this, kGasSelectMinWidth), PxAt(this, kGasSelectMinHeight));
    resize(PxAt(this, kStartWidth), PxAt(this, kStartHeight));
    // The first list uses the default m_specType and m_gasNo; each setter builds it again.
    FillGasList();
}

frmGasSel::~frmGasSel() = default;

void frmGasSel::SetSpecType(const QString& specType)
{
    m_specType = specType;
    FillGasList();
}

void frmGasSel::SetGasNo(int gasNo)
{
    m_gasNo = gasNo;
    FillGasList();
}

void frmGasSel::FillGasList()
{
    m_layout = BuildGasList(ReplacementGasTable(m_specType), m_gasNo);
    // A new list starts without a choice.
    m_group->setExclusive(false);
    // With exclusivity off, setChecked(false) can clear the checked option; an exclusive
    // QButtonGroup refuses to uncheck its checked button.
    for (int i = 0; i < optGasList.Count(); ++i) {
        optGasList(i)->setChecked(false);
        optGasList(i)->setVisible(m_layout.shown[i]);
        optGasList(i)->setText(m_layout.captions[i]);
    }
    m_group->setExclusive(true);
    // -1 means no choice; only optGasList_Click sets a real index and enables OK.
    m_selNum = -1;
    cmdGasSel(0)->setEnabled(false);
    // Wide enough for every caption of the longest row.
    int widest = 0;
    for (int i = 0; i < optGasList.Count(); ++i)
        if (m_layout.shown[i])
            widest = std::max(widest, optGasList(i)->sizeHint().width());
    // One extra tenth of a column plus 240 twips of margin: with perRow 3 and a widest caption of
    // 100 px, 310 px plus PxAt(240). The window only grows, and only while hidden.
    const int needed = static_cast<int>((m_layout.perRow + 0.1) * widest) + PxAt(this, 240);
    if (!isVisible() && width() < needed)
        resize(needed, height());
    Form_Resize();
}

void frmGasSel::optGasList_Click(int Index)
{
    // Indexes outside the array and hidden options are ignored, so a hidden option can never
    // become the choice.
    if (Index < 0 || Index >= optGasList.Count() || !m_layout.shown[Index])
        return;
    optGasList(Index)->setChecked(true);
    m_selNum = Index;
    cmdGasSel(0)->setEnabled(true);
}

void frmGasSel::cmdGasSel_Click(int Index)
{
    if (Index == 0) {
        // OK with no choice leaves the dialog open.
        if (m_selNum < 0)
            return;
        m_flags = true;
        accept();
    } else {
        m_flags = false;
        reject();
    }
}

void frmGasSel::Form_Resize()
{
    if (isMinimized())
        return;
    // The layout is computed for at least the minimum size, even if the window reports less.
    const double width = std::max(WidthTwips(this), kGasSelectMinWidth);
    const double height = std::max(HeightTwips(this), kGasSelectMinHeight);
    const TwipsRect frame = GasSelectFramePlace(width, height, kButtonHeight);
    MoveTwips(fraGasSel, frame.left, frame.top, frame.width, frame.height);
    for (int j = 0; j < cmdGasSel.Count(); ++j) {
        const TwipsRect b = GasSelectButtonPlace(j, cmdGasSel.Count(), width, frame.height, kButtonHeight);
        MoveTwips(cmdGasSel(j), b.left, b.top, b.width, b.height);
    }
    // k counts shown options only, so they take consecutive places with no gaps left for hidden
    // ones.
    int k = 0;
    for (int i = 0; i < optGasList.Count(); ++i) {
        if (!m_layout.shown[i])
            continue;
        const TwipsRect p = GasOptionPlace(m_layout, k++, frame.width, frame.height, kOptionHeight);
        MoveTwips(optGasList(i), p.left, p.top, p.width, p.height);
    }
}

void frmGasSel::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}
