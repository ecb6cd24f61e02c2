/*
 * Tests the Qt prompt layer: conversion of filter strings to Qt's form, message boxes and the font
 * dialog. Each dialog test queues a zero-delay timer and then makes the blocking call. The timer
 * fires inside the dialog's own event loop, finds the active modal widget, records what it shows
 * and clicks or accepts to end that loop. The test then checks the returned value against what was
 * recorded. The font cases need the DejaVu Sans and IPAGothic families installed.
 */
#include "mainwindow/widget_prompt.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

TEST(WidgetPrompt, FileFiltersInQtForm)
{
    // Pipe-separated pairs become Qt filters: "CSV|*.csv" gives "CSV (*.csv)", and ";" between
    // patterns becomes a space. A description that already holds its pattern, as in "Text
    // (*.txt)", is not given it twice. Input already in Qt form passes through unchanged, and
    // empty input gives empty output.
    const std::pair<const char*, const char*> cases[] = {
        {"Text (*.txt)|*.txt|All (*.*)|*.*", "Text (*.txt);;All (*.*)"},
        {"CSV|*.csv", "CSV (*.csv)"},
        {"Pictures|*.bmp;*.png", "Pictures (*.bmp *.png)"},
        {"Text (*.txt);;All (*)", "Text (*.txt);;All (*)"},
        {"", ""},
    };
    // Streaming the input onto the expectation names the failing case in the test output.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(QtFileFilter(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(WidgetPrompt, MessageBoxShowsTheRequestAndReturnsTheButtonPressed)
{
    struct Case {
        MsgButtons buttons;
        // A 1-based position among the box's buttons in their order: YesNo with 1 gives Yes and
        // with 2 gives No, and AbortRetryIgnore with 2 gives Retry.
        int defaultButton;
        QMessageBox::StandardButton press; // NoButton: press the default one
        MsgResult expected;
    };
    const Case cases[] = {
        {MsgButtons::YesNo, 1, QMessageBox::No, MsgResult::No},
        {MsgButtons::YesNo, 2, QMessageBox::NoButton, MsgResult::No},
        {MsgButtons::YesNo, 1, QMessageBox::NoButton, MsgResult::Yes},
        {MsgButtons::OkCancel, 1, QMessageBox::Cancel, MsgResult::Cancel},
        {MsgButtons::Ok, 1, QMessageBox::NoButton, MsgResult::Ok},
        {MsgButtons::AbortRetryIgnore, 2, QMessageBox::NoButton, MsgResult::Retry},
    };
    WidgetPrompt prompt;
    for (const Case& c : cases) {
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // The lambda runs only once MessageBox spins the box's modal loop. ASSERT_NE here returns
        // from the lambda, not from the test.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            if (c.press == QMessageBox::NoButton)
                box->defaultButton()->click();
            else
                box->button(c.press)->click();
        });
        MsgRequest r;
        // The box shows "\r\n" as "\n", which the check on seenText expects.
        r.text = QStringLiteral("End ?\r\nsecond line");
        r.title = QStringLiteral("Pelkar");
        r.buttons = c.buttons;
        r.icon = MsgIcon::Question;
        r.defaultButton = c.defaultButton;
        EXPECT_EQ(prompt.MessageBox(r), c.expected);
        EXPECT_EQ(seenText, QStringLiteral("End ?\nsecond line"));
        EXPECT_EQ(seenTitle, QStringLiteral("Pelkar"));
        EXPECT_EQ(seenIcon, QMessageBox::Question);
    }
}

// A box with a short text is still as wide as its title needs beside the
// window's icon and its three buttons, so the window system does not cut
// the title.
TEST(WidgetPrompt, AShortBoxKeepsItsTitleWhole)
{
    const struct {
        const char* title;
        const char* text;
    } cases[] = {{"Adjustment", "Failed"}, {"校正", "校正完了。"}, {"Adjustment", ""}};
    WidgetPrompt prompt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        int width = 0, needed = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // Bold metrics give the title's advance, and four line heights stand for the icon and
            // the three buttons. For example, a title 80 px wide at a line height of 16 needs 144
            // px.
            needed = metrics.horizontalAdvance(box->windowTitle()) + 4 * metrics.height();
            width = box->width();
            box->defaultButton()->click();
        });
        MsgRequest r;
        r.text = QString::fromUtf8(c.text);
        r.title = QString::fromUtf8(c.title);
        r.buttons = MsgButtons::Ok;
        r.icon = MsgIcon::Information;
        EXPECT_EQ(prompt.MessageBox(r), MsgResult::Ok);
        EXPECT_GE(width, needed);
    }
}

namespace {

// Takes a double size so that fractional points such as 10.5 can be tested.
QFont MakeFont(const char* family, double size, bool bold, bool italic, bool underline)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// Runs the real font dialog on font; on its first turn, act gets the dialog.
bool RunFontDialog(QFont& font, const std::function<void(QFontDialog&)>& act)
{
    // Stays false if ChooseFont returns without ever opening a modal QFontDialog, which the
    // expectation after the call reports.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        act(*dialog);
    });
    WidgetPrompt prompt;
    // ChooseFont writes the chosen font back into the argument and returns whether the dialog was
    // accepted.
    const bool ok = prompt.ChooseFont(font);
    EXPECT_TRUE(seen) << "no font dialog";
    return ok;
}

// Compares through std::string so that failures print readable names. Only these five properties
// are compared; weight and style name are not.
void ExpectSameFont(const QFont& actual, const QFont& expected)
{
    EXPECT_EQ(actual.family().toStdString(), expected.family().toStdString());
    EXPECT_EQ(actual.pointSizeF(), expected.pointSizeF());
    EXPECT_EQ(actual.bold(), expected.bold());
    EXPECT_EQ(actual.italic(), expected.italic());
    EXPECT_EQ(actual.underline(), expected.underline());
}

} // namespace

// The dialog opens on the font's own face and size, and OK without a change
// gives the font back as it was; Cancel leaves it alone. (The fonts are those
// that scripts/setup installs.)
TEST(WidgetPrompt, FontDialogOpensOnTheFontAndOkKeepsIt)
{
    // ASSERT stops the test at once if a family is missing, instead of letting each case fail
    // against a substituted font.
    for (const char* family : {"DejaVu Sans", "IPAGothic"})
        ASSERT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(family))) << family << " not installed";
    struct Case {
        QFont font;
        const char* face; // the style the dialog shows
    };
    const Case cases[] = {
        {MakeFont("DejaVu Sans", 9, false, false, false), "Book"},
        {MakeFont("DejaVu Sans", 9, true, false, true), "Bold"},
        {MakeFont("DejaVu Sans", 9, false, true, false), "Oblique"},
        {MakeFont("IPAGothic", 9, false, false, false), "Regular"},
        // No bold face (the renderer draws it bold); a size between points.
        {MakeFont("IPAGothic", 10.5, true, false, true), "Regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.toString().toStdString());
        QFont shown;
        QFont font = c.font;
        EXPECT_TRUE(RunFontDialog(font, [&](QFontDialog& d) {
            shown = d.currentFont();
            d.accept();
        }));
        EXPECT_EQ(shown.family().toStdString(), c.font.family().toStdString());
        // Style names depend on the family: DejaVu Sans says Book and Oblique, while IPAGothic has
        // only Regular, even for a bold font.
        EXPECT_EQ(shown.styleName().toStdString(), c.face);
        // pointSize() is an integer, so the 10.5 case is compared rounded here. ExpectSameFont
        // below still demands the exact 10.5 back.
        EXPECT_EQ(shown.pointSize(), c.font.pointSize());
        EXPECT_EQ(shown.underline(), c.font.underline());
        ExpectSameFont(font, c.font);

        // Reset, because the accepted run above wrote into font.
        font = c.font;
        EXPECT_FALSE(RunFontDialog(font, [](QFontDialog& d) { d.reject(); }));
        ExpectSameFont(font, c.font);
    }
}

// What the user changes in the dialog is what comes back.
TEST(WidgetPrompt, FontDialogGivesWhatTheUserChose)
{
    struct Case {
        QFont given;
        QFont picked; // as the dialog is set to it
        QFont expected;
    };
    // Picking DejaVu's Book face at size 12 while the given font is bold IPAGothic shows that the
    // result follows the dialog and not the input, bold included.
    QFont bookFace = MakeFont("DejaVu Sans", 12, false, false, false);
    bookFace.setStyleName(QStringLiteral("Book"));
    const Case cases[] = {
        {MakeFont("DejaVu Sans", 9, false, false, false), MakeFont("DejaVu Sans", 9, true, false, true),
         MakeFont("DejaVu Sans", 9, true, false, true)},
        // A family that names its styles generically.
        {MakeFont("Sans Serif", 9, false, false, false), MakeFont("Sans Serif", 9, false, true, false),
         MakeFont("Sans Serif", 9, false, true, false)},
        {MakeFont("IPAGothic", 9, true, false, false), bookFace, MakeFont("DejaVu Sans", 12, false, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toString().toStdString());
        QFont font = c.given;
        EXPECT_TRUE(RunFontDialog(font, [&](QFontDialog& d) {
            d.setCurrentFont(c.picked);
            d.accept();
        }));
        ExpectSameFont(font, c.expected);
    }
}
