// Layout of the main window: the window's minimum size, the six panel frames,
// the controls of the first visible panel and the menu column, all placed by
// explicit formulas in twips from the client size.

#include "mainwindow/frmMain.h"

#include "browser/data_panel.h"
#include "browser/lastcal_panel.h"
#include "common/appstate.h"
#include "common/dates.h"
#include "common/resstrings.h"
#include "common/widgets/button_caption.h"
#include "common/widgets/grid_writer.h"
#include "common/widgets/layout_pass.h"
#include "common/widgets/shape_lamp.h"
#include "common/widgets/text_room.h"
#include "common/widgets/twips_geometry.h"
#include "download/download_panel.h"
#include "graph/ucltalgraph.h"
#include "settings/instrument_panel.h"
#include "settings/settings_panel.h"
#include "views/data_view_layout.h"
#include "views/view_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

namespace {

// The height of a control that keeps the height it has, grown where its
// contents need more. Once grown here it is back at its designed height
// when they need less (a smaller display font).
double KeptOrGrown(LayoutPass& p, QWidget* w, double designTwips, double needTwips)
{
    const char* const grown = "grownByLayout";
    const double kept = w->property(grown).toBool() ? Snapped(w, designTwips) : p.H(w);
    w->setProperty(grown, needTwips > kept);
    return std::max(kept, needTwips);
}

// The language tag of the string table: "EN" or "JP".
QString LanguageTag()
{
    return GetResString(101);
}

// The rows of the instrument status frame: each caption above its value,
// all as wide as designed and as the widest text (a value as wide as its
// longest entry written in "W"s, so any later value shows whole), each as
// high as a line of its text. The box around them grows with them.
void ArrangeInstrumentRows(InstrumentPanel& f, LayoutPass& p)
{
    constexpr double kW = 2400, kH = 252, kStep = 560, kValueOffset = 262, kBoxH = 2800;
    constexpr int kCaptions[5] = {0, 1, 2, 6, 8};
    constexpr int kValues[5] = {3, 4, 5, 7, 9};
    constexpr int kLongest[5] = {12, 10, 10, 0, 0};
    double w = kW;
    for (int r = 0; r < 5; ++r) {
        QLabel* value = f.lblInst(kValues[r]);
        w = std::max({w, LabelNeedTwips(f.lblInst(kCaptions[r])), LabelNeedTwips(value),
                      LabelWidthTwips(value, QString(kLongest[r], QLatin1Char('W')))});
    }
    const double g = TextGrowth(f.lblInst(0));
    const double h = RowTwips(f.lblInst(0), kH);
    for (int r = 0; r < 5; ++r) {
        p.Move(f.lblInst(kCaptions[r]), 0, r * kStep * g, w, h);
        p.Move(f.lblInst(kValues[r]), 0, (r * kStep + kValueOffset) * g, w, h);
    }
    p.Move(f.fraInstCeneter, kKeep, kKeep, w, g > 1 ? kBoxH * g : Snapped(f.fraInstCeneter, kBoxH));
}

void LayoutInstrumentPanel(InstrumentPanel& f, LayoutPass& p)
{
    QGroupBox* panel = f.Frame();
    const double W = p.W(panel), H = p.H(panel);
    // The status frame takes a quarter of the width and 45 % of the height,
    // more where its rows need it (clear of its title).
    ArrangeInstrumentRows(f, p);
    const double titleRoom = TextLineTwips(f.fraInst);
    p.Move(f.fraInst, 120, 240, std::max(0.25 * W, p.W(f.fraInstCeneter) + 120),
           std::max(0.45 * H, p.H(f.fraInstCeneter) + 2 * titleRoom));
    p.Centre(f.fraInstCeneter, f.fraInst);
    p.Move(f.vfgInst, p.Right(f.fraInst) + 120, 360, W - p.Right(f.fraInst) - 240, p.H(f.fraInst) - 120);
    p.Move(f.vfgInstSensor, 120, p.Bottom(f.fraInst) + 120, W - 240, H - p.Bottom(f.fraInst) - 360);

    const double g = p.W(f.vfgInst);
    p.ColWidth(f.vfgInst, 0, 0.19 * g);
    p.ColWidth(f.vfgInst, 1, 0.30 * g);
    p.ColWidth(f.vfgInst, 2, 0.51 * g / 3);
    p.ColWidth(f.vfgInst, 3, 0.51 * g / 3);

    const bool english = LanguageTag() == QLatin1String("EN");
    const double s = p.W(f.vfgInstSensor);
    const int c = f.vfgInstSensor->columnCount();
    p.ColWidth(f.vfgInstSensor, 0, 0.25 * s);
    p.ColWidth(f.vfgInstSensor, 1, (english ? 0.10 : 0.05) * s);
    for (int col = 2; col <= c - 2; ++col)
        p.ColWidth(f.vfgInstSensor, col, (english ? 0.65 : 0.70) * s / (c - 2));
    p.ColWidth(f.vfgInstSensor, c - 1, 100);
}

void LayoutDataPanel(DataPanel& f, LayoutPass& p)
{
    QGroupBox* panel = f.Frame();
    const double W = p.W(panel), H = p.H(panel);
    // The grouping boxes under the tree, each as high as a line of its
    // text; the tree leaves their frame the room they need, clear of its
    // title.
    constexpr double kBoxH = 252, kStep = 300, kCentreH = 1200;
    const double growth = TextGrowth(f.chkLog(0));
    for (int i = 0; i < f.chkLog.Count(); ++i) {
        QCheckBox* box = f.chkLog(i);
        const double w = std::max(1800.0, TwipsAt(box, box->sizeHint().width()));
        p.Move(box, 0, i * kStep * growth, w, RowTwips(box, kBoxH));
    }
    p.Move(f.fraLogCenter, kKeep, kKeep, kKeep,
           growth > 1 ? kCentreH * growth : Snapped(f.fraLogCenter, kCentreH));
    const double groupingH = p.H(f.fraLogCenter) + 2 * TextLineTwips(f.fraLog);
    p.Move(f.tvwLog, 120, 240, 0.35 * W, std::min(0.75 * H, H - 360 - groupingH));
    p.Move(f.fraLog, 120, p.Bottom(f.tvwLog), p.W(f.tvwLog), H - p.Bottom(f.tvwLog) - 120);
    p.Centre(f.fraLogCenter, f.fraLog);
    p.Move(f.lvwLog, p.Right(f.tvwLog) + 120, 240, W - p.Right(f.tvwLog) - 240, 0.42 * H);
    p.Move(f.vfgLog, p.Right(f.tvwLog) + 120, p.Bottom(f.lvwLog) + 120, p.W(f.lvwLog), 0.42 * H);
    p.Move(f.cmdDetail, p.Right(f.tvwLog) + 180 + 0.48 * p.W(f.vfgLog) / 2, p.Bottom(f.vfgLog) + 240,
           0.48 * p.W(f.vfgLog), H - p.Bottom(f.vfgLog) - 480);

    // The last column keeps its width; other column counts keep them all.
    const int c = f.vfgLog->columnCount();
    if (c < 2 || c > 5)
        return;
    const bool english = LanguageTag() == QLatin1String("EN");
    const double g = p.W(f.vfgLog);
    double first = english ? 0.35 : 0.30;
    double rest = english ? 0.65 : 0.70;
    if (c == 5 && !english) {
        first = 0.20;
        rest = 0.80;
    }
    p.ColWidth(f.vfgLog, 0, first * g);
    for (int col = 1; col <= c - 2; ++col)
        p.ColWidth(f.vfgLog, col, rest * g / (c - 1));
}

void LayoutDataView(ViewPanel& f, LayoutPass& p)
{
    // "Event Only" filters the table: it shows with the table alone. The
    // rest of the rules the panel shares with the Data View window.
    f.chkEvent->setVisible(f.optBrowse(0)->isChecked());
    DataViewControls c;
    c.optBrowse = {f.optBrowse(0), f.optBrowse(1)};
    c.chkEvent = f.chkEvent;
    c.chkOutline = f.chkOutline;
    c.vfgSummary = f.vfgSummary;
    c.vfgBrowse = f.vfgBrowse;
    c.talGraph = f.talGraph;
    std::copy(f.chkBrowse.begin(), f.chkBrowse.end(), c.chkBrowse.begin());
    c.lblZoom = f.lblTitle(1);
    c.cmbBrowse = f.cmbBrowse;
    std::copy(f.cmdBrowse.begin(), f.cmdBrowse.end(), c.cmdBrowse.begin());
    ArrangeDataView(f.Frame(), c, p);
}

// The lamps of the status frame, each with its caption beside it. A lamp
// stands at the start of its quarter of the frame, or further right where
// the caption before it needs the room; a caption is as wide as designed
// and as its text with a gap after it, as high as a line of its text, and
// its lamp centred on it. The frame grows with the captions.
void ArrangeStatusLamps(DownloadPanel& f, LayoutPass& p)
{
    constexpr double kCaptionH = 252, kFrameH = 612, kLampToCaption = 60, kGap = 60;
    constexpr int kCaptions[4] = {0, 1, 8, 9};
    constexpr double kCaptionW[4] = {1092, 852, 852, 852};
    const double statusW = p.W(f.fraDown(0));
    const double captionH = RowTwips(f.lblStatus(0), kCaptionH);
    const double lampTop = 240 + (captionH - Snapped(f.lblStatus(0), kCaptionH)) / 2;
    double free = 0; // where the caption before ends
    for (int i = 0; i < 4; ++i) {
        QLabel* caption = f.lblStatus(kCaptions[i]);
        p.Move(f.shpStatus(i), std::max(i == 0 ? 120 : statusW * i / 4, free), lampTop);
        p.Move(caption, p.Right(f.shpStatus(i)) + kLampToCaption, 240,
               std::max(kCaptionW[i], LabelNeedTwips(caption) + kGap), captionH);
        if (Shown(caption))
            free = p.Right(caption);
    }
    const double grown = captionH - Snapped(f.lblStatus(0), kCaptionH);
    p.Move(f.fraDown(0), kKeep, kKeep, kKeep, Snapped(f.fraDown(0), kFrameH) + grown);
}

// The identity rows of the download panel: the captions (serial number,
// station, user, file name suffix) in the left column, the values and the
// suffix box in the right one. Each column is as wide as designed and as
// its widest text (a value as wide as its longest entry written in "W"s,
// so any later value shows whole), the rows as high as a line of their
// text; the box around them grows with them.
void ArrangeIdentityRows(DownloadPanel& f, LayoutPass& p)
{
    constexpr double kCaptionW = 2700, kValueW = 2295, kGap = 60;
    constexpr double kRowH = 252, kStep = 270, kEditH = 285, kEditRaise = 10;
    constexpr double kEditMargins = 150; // a text box's frame and margins
    constexpr int kLongest[3] = {12, 10, 10};
    QLabel* const captions[4] = {f.lblStatus(2), f.lblStatus(3), f.lblStatus(4), f.lblStatus(11)};
    double captionW = kCaptionW, valueW = kValueW;
    for (QLabel* caption : captions)
        captionW = std::max(captionW, LabelNeedTwips(caption));
    for (int r = 0; r < 3; ++r) {
        QLabel* value = f.lblStatus(5 + r);
        valueW = std::max({valueW, LabelWidthTwips(value, value->text()),
                           LabelWidthTwips(value, QString(kLongest[r], QLatin1Char('W')))});
    }
    valueW = std::max(valueW, TextWidthTwips(f.txtSuffix, f.txtSuffix->text()) + kEditMargins);
    const double g = TextGrowth(f.lblStatus(2));
    const double valueLeft = captionW + kGap;
    for (int r = 0; r < 4; ++r)
        p.Move(captions[r], 0, r * kStep * g, captionW, kRowH * g);
    for (int r = 0; r < 3; ++r)
        p.Move(f.lblStatus(5 + r), valueLeft, r * kStep * g, valueW, kRowH * g);
    p.Move(f.txtSuffix, valueLeft, (3 * kStep - kEditRaise) * g, valueW, kEditH * g);
    p.Move(f.fraDown3Ceneter, kKeep, kKeep, valueLeft + valueW, (3 * kStep + kEditH) * g);
}

void LayoutDownloadPanel(DownloadPanel& f, LayoutPass& p)
{
    QGroupBox* panel = f.Frame();
    const double PW = p.W(panel), PH = p.H(panel);
    const bool service = App().ServiceMode;

    p.Move(f.fraDown(0), 120, 240, 0.6 * PW);
    ArrangeStatusLamps(f, p);
    QLabel* title = f.lblTitle(0);
    p.Move(title, 120, p.Bottom(f.fraDown(0)) + 60, std::max(900.0, LabelNeedTwips(title)), RowTwips(title, 225));

    // The log takes 55 % of the panel's height, less where the identity box
    // under it needs the room: the box stands clear of its frame's title,
    // and in service mode 240 twips higher, for the picture under it.
    ArrangeIdentityRows(f, p);
    const double titleRoom = TextLineTwips(f.fraDown(3));
    const double identityH = p.H(f.fraDown3Ceneter) + 2 * titleRoom + (service ? 480 : 0);
    const double logTop = p.Bottom(title) + 120;
    p.Move(f.rtbLog, 120, logTop, 0.6 * PW, std::min(0.55 * PH, PH - logTop - 240 - identityH));
    p.Move(f.fraDown(3), 120, p.Bottom(f.rtbLog) + 120, 0.6 * PW, PH - p.T(f.rtbLog) - p.H(f.rtbLog) - 240);
    p.Move(f.fraDown(1), p.Right(f.rtbLog) + 60, 240, PW - p.W(f.rtbLog) - 240);
    // The two check boxes take a fifth of the frame's height each, but
    // never less than a line of their text; the frame keeps its height, or
    // grows to hold them.
    const double line = TextLineTwips(f.chkAutoLoad(0));
    const double autoW = p.W(f.fraDown(1));
    const double autoH = KeptOrGrown(p, f.fraDown(1), 852, 240 + 2 * line + 60 + 120);
    const double checkH = std::max(autoH / 5, line);
    p.Move(f.fraDown(1), kKeep, kKeep, kKeep, autoH);
    p.Move(f.chkAutoLoad(0), 120, 240, autoW - 240, checkH);
    p.Move(f.chkAutoLoad(1), 120, p.Bottom(f.chkAutoLoad(0)) + 60, autoW - 240, checkH);
    p.Move(f.fraDown(2), p.Right(f.rtbLog) + 60, p.Bottom(f.fraDown(1)), PW - p.W(f.rtbLog) - 240,
           PH - p.T(f.fraDown(1)) - p.H(f.fraDown(1)) - 120);

    // The command column: eight buttons in service mode, six otherwise. The
    // height divides the frame into slots (11 or 9), not into buttons; a
    // button is never lower than its caption's lines need, the gaps between
    // them giving way first.
    if (service) {
        f.cmdDown(6)->setVisible(true);
        f.cmdDown(10)->setVisible(true);
    } else {
        f.cmdDown(6)->setVisible(false);
        f.cmdDown(9)->setVisible(false);
        f.cmdDown(10)->setVisible(false);
    }
    static const std::vector<int> kServiceColumn = {0, 1, 2, 3, 6, 7, 8, 10};
    static const std::vector<int> kUserColumn = {0, 1, 2, 3, 7, 8};
    const std::vector<int>& column = service ? kServiceColumn : kUserColumn;
    const double commandsH = p.H(f.fraDown(2));
    const double buttonW = p.W(f.fraDown(2)) - 240;
    double h = service ? (commandsH - 1080) / 11 : (commandsH - 900) / 9;
    double gap = 120;
    const double slotH = h;
    for (int index : column) {
        QPushButton* b = f.cmdDown(index);
        h = std::max(h, TwipsAt(b, ButtonHeightFor(*b, b->text(), PxAt(b, buttonW))));
    }
    // Never taller than the frame holds with the narrowest gaps.
    const double n = static_cast<double>(column.size());
    if (h > slotH) {
        h = std::max(slotH, std::min(h, (commandsH - 360 - (n - 1) * 30) / n));
        gap = std::clamp((commandsH - 360 - n * h) / (n - 1), 30.0, 120.0);
    }
    p.Move(f.cmdDown(0), 120, 240, buttonW, h);
    for (size_t i = 1; i < column.size(); ++i) {
        QPushButton* above = f.cmdDown(column[i - 1]);
        p.Move(f.cmdDown(column[i]), 120, p.Bottom(above) + gap, buttonW, h);
    }

    // The identity box, centred; in service mode it sits higher to make room
    // for the picture under it.
    p.Centre(f.fraDown3Ceneter, f.fraDown(3), service ? -240 : 0);
    if (service) {
        f.picOptionToHalvane->setVisible(true);
        p.Move(f.picOptionToHalvane, p.L(f.fraDown3Ceneter), p.Bottom(f.fraDown3Ceneter),
               p.W(f.fraDown3Ceneter));
    } else {
        f.picOptionToHalvane->setVisible(false);
    }
}

void LayoutLastCalibrationPanel(LastCalPanel& f, LayoutPass& p)
{
    QGroupBox* panel = f.Frame();
    const double PW = p.W(panel), PH = p.H(panel);
    // The first option keeps clear of the frame's line, which its round
    // box would touch at 60 twips. The options are as high as a line of
    // their text.
    const double optW = PW / (f.optHistory.Count() + 1);
    const double optH = RowTwips(f.optHistory(0), 252);
    p.Move(f.optHistory(0), 120, 240, optW, optH);
    p.Move(f.optHistory(1), p.Right(f.optHistory(0)) + 120, 240, optW, optH);
    p.Move(f.optHistory(2), p.Right(f.optHistory(1)) + 120, 240, optW, optH);
    p.Move(f.vfgHistory, 60, p.Bottom(f.optHistory(0)) + 60, PW - 120,
           PH - p.T(f.optHistory(0)) - p.H(f.optHistory(0)) - 120);

    std::vector<double> widths;
    if (f.optHistory(0)->isChecked() || f.optHistory(1)->isChecked())
        widths = {0.05, 0.12, 0.11, 0.11, 0.13, 0.13};
    else if (f.optHistory(2)->isChecked())
        widths = {0.05, 0.12, 0.11, 0.11, 0.13, 0.10, 0.10, 0.10};
    const double g = p.W(f.vfgHistory);
    for (size_t col = 0; col < widths.size(); ++col)
        p.ColWidth(f.vfgHistory, static_cast<int>(col), widths[col] * g);

    p.Move(f.cmdLastCal, p.Right(f.vfgHistory) - 0.142 * g, 240, 0.142 * g, p.H(f.optHistory(0)));
}

// The rows of the instrument status frame: the captions in the left
// column, the values in the right one, each column at least as wide as
// designed and as its widest text (a date with its seconds, a serial number
// of 12 characters), so that they show whole in the display font; each row
// as high as a line of its text, the step between rows growing with it.
// The frame around them grows with the columns and rows.
void ArrangeStatusRows(SettingsPanel& f, LayoutPass& p)
{
    constexpr double kGap = 40;
    constexpr double kEditMargins = 150; // a text box's frame and margins
    constexpr double kRowH = 285, kComboH = 315, kBoxH = 2775;
    constexpr double kDesignWidth = 4335;
    double captionW = 2500, valueW = 1795;
    for (int i : {0, 1, 2, 3, 4, 7})
        captionW = std::max(captionW, TextWidthTwips(f.lblOption(i), f.lblOption(i)->text()));
    const QString sampleDate = GeneralDate(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)));
    for (int i : {5, 6})
        valueW = std::max({valueW, TextWidthTwips(f.lblOption(i), sampleDate),
                           TextWidthTwips(f.lblOption(i), f.lblOption(i)->text())});
    for (QLineEdit* edit : f.txtOption)
        valueW = std::max(valueW, TextWidthTwips(edit, edit->text()) + kEditMargins);
    const double valueLeft = captionW + kGap;
    const double g = TextGrowth(f.lblOption(0));
    // Rows 0 to 2 hold the identity, 3 and 4 the clocks, 5 the interval.
    auto top = [g](int row) { return row * 460 * g; };
    const double rowH = kRowH * g;
    for (int r = 0; r < 3; ++r) {
        p.Move(f.lblOption(r), 0, top(r), captionW, rowH);
        p.Move(f.txtOption(r), valueLeft, top(r), valueW, rowH);
    }
    for (const auto& [caption, value, row] : {std::tuple{3, 5, 3}, std::tuple{4, 6, 4}}) {
        p.Move(f.lblOption(caption), 0, top(row), captionW, rowH);
        p.Move(f.lblOption(value), valueLeft, top(row), valueW, rowH);
    }
    p.Move(f.lblOption(7), 0, top(5), captionW, rowH);
    p.Move(f.cmbInterval, valueLeft, top(5), valueW, kComboH * g);
    p.Move(f.fraOptionCenter1, kKeep, kKeep, std::max(kDesignWidth, valueLeft + valueW), kBoxH * g);
}

// The column of option buttons in the font frame. Each button is at least
// as large as designed; where its caption needs more, it is as wide as its
// caption on one line while the frame has room (its words break onto more
// lines beyond that), and as high as its lines. The font button shows its
// caption in the font it names and takes its own width; the other buttons
// share the widest of theirs. The buttons under a taller one move down.
void ArrangeOptionButtons(SettingsPanel& f, LayoutPass& p, double roomW)
{
    constexpr double kDesignW = 2115, kDesignH = 372, kGap = 108, kDesignColumnH = 4095;
    // The width a button's caption asks for: on one line while the frame
    // has room, never narrower than its widest word.
    auto captionW = [roomW](QPushButton* b) {
        const QString text = b->text();
        double widestWord = 0;
        for (const QString& word : text.split(QLatin1Char(' ')))
            widestWord = std::max(widestWord, TwipsAt(b, ButtonWidthFor(*b, word)));
        return std::max({kDesignW, std::min(TwipsAt(b, ButtonWidthFor(*b, text)), roomW), widestWord});
    };
    QPushButton* font = f.cmdOptionDisp(0);
    const double fontW = captionW(font);
    double othersW = kDesignW;
    for (int i = 1; i < f.cmdOptionDisp.Count(); ++i)
        if (Shown(f.cmdOptionDisp(i)))
            othersW = std::max(othersW, captionW(f.cmdOptionDisp(i)));
    const double columnW = std::max(fontW, othersW);

    double top = 0;
    for (int i = 0; i < f.cmdOptionDisp.Count(); ++i) {
        QPushButton* b = f.cmdOptionDisp(i);
        const double w = i == 0 ? fontW : othersW;
        const double h = std::max(kDesignH, TwipsAt(b, ButtonHeightFor(*b, b->text(), PxAt(b, w)) + 2));
        p.Move(b, (columnW - w) / 2, top, w, h);
        top += h + kGap;
    }
    // A twip to spare, so that the last button stays inside once rounded.
    p.Move(f.fraOptionCenter0, kKeep, kKeep, columnW, std::max(kDesignColumnH, top - kGap + 15));
}

// The commands under the status frame share one width: the frame's width
// divided by 4.2, more where a caption needs it, yet no more than a third
// of the frame (a longer caption breaks onto more lines); they are as high
// as designed and as their lines.
void ArrangeStatusCommands(SettingsPanel& f, LayoutPass& p, double statusW)
{
    constexpr double kDesignH = 372;
    double w = statusW / 4.2;
    for (QPushButton* b : f.cmdOption)
        w = std::max(w, TwipsAt(b, ButtonWidthFor(*b, b->text())));
    w = std::min(w, std::max(statusW / 4.2, (statusW - 240) / 3));
    double h = Snapped(f.cmdOption(0), kDesignH);
    for (QPushButton* b : f.cmdOption)
        h = std::max(h, TwipsAt(b, ButtonHeightFor(*b, b->text(), PxAt(b, w))));
    for (QPushButton* b : f.cmdOption)
        p.Move(b, kKeep, kKeep, w, h);
}

// The calibration frame: the readings grid as high as its rows, the
// voltages under it, the G2 adjustments under those, the three commands
// along the bottom; each row of text as high as a line of it. The G2 frame
// keeps its designed height while the frame has room, and gives way down
// to its rows where it has not.
void ArrangeCalibrationFrame(SettingsPanel& f, LayoutPass& p)
{
    QGroupBox* cal = f.fraOption(2);
    const double innerW = p.W(cal) - 240;

    DataGrid* grid = f.vfgCal;
    int rowsPx = 2 * grid->frameWidth();
    for (int r = 0; r < grid->Rows(); ++r)
        if (!grid->isRowHidden(r))
            rowsPx += grid->rowHeight(r);
    p.Move(grid, 120, 240, innerW, std::max(1000.0, TwipsAt(grid, rowsPx)));

    // The voltages: five readings in a row, the battery's under them.
    const double g = TextGrowth(f.lblBatteryVoltage);
    const double labelH = RowTwips(f.lblBatteryVoltage, 252);
    double labelW = 1100;
    for (QLabel* label : f.lblADCh)
        labelW = std::max(labelW, LabelNeedTwips(label));
    labelW = std::max(labelW, LabelNeedTwips(f.lblBatteryVoltage));
    for (int i = 0; i < f.lblADCh.Count(); ++i)
        p.Move(f.lblADCh(i), 120 + i * (labelW + 100), 300, labelW, labelH);
    p.Move(f.lblBatteryVoltage, 120, 300 + 320 * g, labelW, labelH);
    p.Move(f.fraAD, 120, p.Bottom(grid) + 160, innerW,
           g > 1 ? p.Bottom(f.lblBatteryVoltage) + 128 * g : 1000);

    // The G2 adjustments: zero and span, each a row of boxes with its
    // command.
    const double editH = RowTwips(f.txtSZ(0), 285);
    const double buttonH = RowTwips(f.cmdSZX, 372);
    const double row2 = 300 + 500 * g;
    p.Move(f.lblEC, 120, 300, std::max(1200.0, LabelNeedTwips(f.lblEC)), labelH);
    for (int i = 0; i < f.txtSZ.Count(); ++i)
        p.Move(f.txtSZ(i), 1400 + i * 1200, 300, 1100, editH);
    for (int i = 0; i < f.txtS1.Count(); ++i)
        p.Move(f.txtS1(i), 1400 + i * 1200, row2, 1100, editH);
    p.Move(f.cmdSZX, 5000, 300, 1100, buttonH);
    p.Move(f.cmdS1X, 5000, row2, 1100, buttonH);

    const double gw = p.W(grid);
    double buttonsH = 400;
    for (QPushButton* b : f.cmdCal)
        buttonsH = std::max(buttonsH, TwipsAt(b, ButtonHeightFor(*b, b->text(), PxAt(b, 0.31 * gw))));
    const double buttonsTop = p.H(cal) - 100 - buttonsH;
    const double g2Rows = p.Bottom(f.cmdS1X) + 128 * g;
    const double g2Room = buttonsTop - 120 - p.Bottom(f.fraAD);
    p.Move(f.fraG2, 120, p.Bottom(f.fraAD), innerW, std::max(g2Rows, std::min(2000.0, g2Room)));
    p.Move(f.cmdCal(0), 120, buttonsTop, 0.31 * gw, buttonsH);
    p.Move(f.cmdCal(1), gw + 120 - 0.666 * gw, buttonsTop, 0.31 * gw, buttonsH);
    p.Move(f.cmdCal(2), gw + 220 - 0.333 * gw - 120, buttonsTop, 0.31 * gw, buttonsH);
}

// The model buttons in their frame, one under the other: as large as
// designed, wider where a caption needs it (no wider than the frame, where
// a caption breaks onto more lines), and as high as their lines. Returns
// the height the frame needs for them.
double ArrangeModelButtons(SettingsPanel& f, LayoutPass& p)
{
    constexpr double kDesignW = 2160, kDesignH = 372, kStep = 420;
    double w = kDesignW;
    for (QPushButton* b : f.cmdModel)
        w = std::max(w, TwipsAt(b, ButtonWidthFor(*b, b->text())));
    w = std::max(kDesignW, std::min(w, p.W(f.fraModel) - 240));
    double h = Snapped(f.cmdModel(0), kDesignH);
    for (QPushButton* b : f.cmdModel)
        h = std::max(h, TwipsAt(b, ButtonHeightFor(*b, b->text(), PxAt(b, w))));
    const double step = h > Snapped(f.cmdModel(0), kDesignH) ? h + (kStep - kDesignH) : kStep;
    for (int i = 0; i < f.cmdModel.Count(); ++i)
        p.Move(f.cmdModel(i), 120, 240 + i * step, w, h);
    return p.Bottom(f.cmdModel(f.cmdModel.Count() - 1)) + 120;
}

void LayoutSettingsPanel(SettingsPanel& f, LayoutPass& p)
{
    QGroupBox* panel = f.Frame();
    const double PW = p.W(panel), PH = p.H(panel);
    QGroupBox* fonts = f.fraOption(0);
    p.Move(fonts, 120, 240, 0.25 * PW, 0.65 * PH);
    ArrangeOptionButtons(f, p, p.W(fonts) - 2 * 142);
    p.Centre(f.fraOptionCenter0, fonts);
    const double besideW = PW - p.L(fonts) - p.W(fonts) - 360;

    // The status frame and the calibration frame share the place beside the
    // font frame; each is placed only while it is shown.
    if (Shown(f.fraOption(1))) {
        QGroupBox* status = f.fraOption(1);
        ArrangeStatusCommands(f, p, besideW);
        p.Move(status, p.Right(fonts) + 120, 240, besideW, p.H(fonts) - p.H(f.cmdOption(0)) - 120);
        const double top = p.Bottom(status) + 120;
        p.Move(f.cmdOption(0), p.L(status), top);
        p.Move(f.cmdOption(1), p.Right(f.cmdOption(0)) + 120, top);
        p.Move(f.cmdOption(2), p.Right(f.cmdOption(1)) + 120, top);
        ArrangeStatusRows(f, p);
        p.Centre(f.fraOptionCenter1, status);
    }
    if (Shown(f.fraOption(2))) {
        p.Move(f.fraOption(2), p.Right(fonts) + 120, 240, besideW, p.H(fonts));
        ArrangeCalibrationFrame(f, p);
    }
    // In service mode the model frame stands under the font frame, as wide
    // as it, and the settings grid beside it: the grid would hide it.
    const double gridTop = p.Bottom(fonts) + 120;
    const double gridH = PH - p.T(fonts) - p.H(fonts) - 360;
    double gridLeft = 120;
    if (Shown(f.fraModel)) {
        // As high as designed or as its buttons need, and no higher than
        // the grid beside it.
        constexpr double kModelFrameHeight = 2000;
        p.Move(f.fraModel, 120, gridTop, p.W(fonts));
        const double buttonsH = ArrangeModelButtons(f, p);
        p.Move(f.fraModel, kKeep, kKeep, kKeep, std::min(std::max(kModelFrameHeight, buttonsH), gridH));
        gridLeft = p.Right(f.fraModel) + 120;
    }
    p.Move(f.vfgOption, gridLeft, gridTop, PW - gridLeft - 120, gridH);

    // Settings grid columns by language and mode: the caption column, in
    // service or user mode a narrow check-box column, an even run, and a
    // last column of 100 twips.
    const QString lang = LanguageTag();
    if (lang == QLatin1String("EN") || lang == QLatin1String("JP")) {
        const bool english = lang == QLatin1String("EN");
        const bool flagged = App().ServiceMode || App().UMode;
        const int n = f.vfgOption->columnCount();
        const double w = p.W(f.vfgOption);
        p.ColWidth(f.vfgOption, 0, (english ? 0.15 : 0.13) * w);
        int first = 1;
        double share = english ? 0.85 : 0.87;
        if (flagged) {
            p.ColWidth(f.vfgOption, 1, (english ? 0.08 : 0.05) * w);
            first = 2;
            share = english ? 0.77 : 0.82;
        }
        for (int col = first; col <= n - 2; ++col)
            p.ColWidth(f.vfgOption, col, share * w / (n - first));
        p.ColWidth(f.vfgOption, n - 1, 100);
    }
    // The calibration grid's columns follow its width even while its frame is hidden.
    const double cw = p.W(f.vfgCal);
    p.ColWidth(f.vfgCal, 0, 0.3 * cw);
    p.ColWidth(f.vfgCal, 1, 0.1 * cw);
    p.ColWidth(f.vfgCal, 2, 0.3 * cw);
    f.vfgOption->viewport()->update();
}

// The menu column: 12 % of the window's width, and never narrower than the
// widest word of a caption with its margins (a caption breaks between
// words).
double MenuWidth(const frmMain& f, double scaleWidth)
{
    double w = 0.12 * scaleWidth;
    for (QPushButton* b : f.cmdInst)
        for (const QString& word : b->text().split(QLatin1Char(' ')))
            w = std::max(w, TwipsAt(b, ButtonWidthFor(*b, word)));
    return w;
}

void LayoutMenu(frmMain& f, LayoutPass& p, double scaleWidth, double scaleHeight)
{
    const double w = MenuWidth(f, scaleWidth);
    const double h = (scaleHeight - 840) / f.cmdInst.Count();
    p.Move(f.cmdInst(0), scaleWidth - w - 120, 180, w, h);
    for (int k = 1; k < f.cmdInst.Count(); ++k)
        p.Move(f.cmdInst(k), p.L(f.cmdInst(0)), p.Bottom(f.cmdInst(k - 1)) + 120, w, h);
}

} // namespace

void frmMain::Form_Resize()
{
    if (isMinimized())
        return;

    // Never smaller than the minimum outer size (which follows the display
    // font). The window system may apply the new size later, so this pass
    // already lays out for the clamped size.
    const QSize minClient = m_placement.ApplyMinimum(this);
    const QSize client(std::max(width(), minClient.width()), std::max(height(), minClient.height()));
    if (client != size() && !isMaximized() && !isFullScreen())
        resize(client);
    const double scaleWidth = Twips(client.width());
    const double scaleHeight = Twips(client.height());

    LayoutPass p;
    const double menuWidth = MenuWidth(*this, scaleWidth);
    for (QGroupBox* panel : fraMenu)
        p.Move(panel, 0, 120, scaleWidth - menuWidth - 240, scaleHeight - 180);

    // Only the first visible panel is laid out.
    if (Shown(fraMenu(0)))
        LayoutDownloadPanel(*m_download, p);
    else if (Shown(fraMenu(1)))
        LayoutInstrumentPanel(*m_instrument, p);
    else if (Shown(fraMenu(2)))
        LayoutDataPanel(*m_data, p);
    else if (Shown(fraMenu(3)))
        LayoutDataView(*m_view, p);
    else if (Shown(fraMenu(4)))
        LayoutLastCalibrationPanel(*m_lastCal, p);
    else if (Shown(fraMenu(5)))
        LayoutSettingsPanel(*m_settings, p);

    LayoutMenu(*this, p, scaleWidth, scaleHeight);
}
