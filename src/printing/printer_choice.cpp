/*
 * Keeps the program's choice of printer. The list offered is the installed printer names followed
 * by one last entry taken from resource string kIdPdfFile. The current name is remembered in a
 * function-local static and is taken from the default printer on first read. Printer data comes
 * from QPrinterInfo unless SetPrinterSource installs another source, which also forgets the
 * current name. frmSetPrinter shows the list with the current name preselected, and ChoosePrinter
 * runs it through the prompt service and returns the index chosen, or -1 after Cancel.
 */
#include "printing/printer_choice.h"

#include "common/appstate.h"
#include "common/prompt.h"
#include "common/resstrings.h"
#include "common/services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QApplication>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>

#include <optional>

namespace {

// Resource string identifiers for the dialog's texts.
constexpr int kIdPrinterList = 5840;
constexpr int kIdPrinter = 5841;
constexpr int kIdOk = 5842;
constexpr int kIdPdfFile = 5843;
constexpr int kIdCancel = 6005;
constexpr int kIdNoneChosen = 5980;

InstalledPrinters SystemPrinters()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

PrinterSource& Source()
{
    static PrinterSource source;
    return source;
}

// Empty means no name has been decided yet.
std::optional<QString>& Current()
{
    static std::optional<QString> current;
    return current;
}

InstalledPrinters Installed() { return Source() ? Source()() : SystemPrinters(); }

} // namespace

void SetPrinterSource(PrinterSource source)
{
    Source() = std::move(source);
    Current().reset();
}

QStringList PrinterList()
{
    QStringList list = Installed().names;
    list << GetResString(kIdPdfFile);
    return list;
}

// Only the last index matches; for an empty list, size - 1 is -1 and the index >= 0 test fails.
bool IsPdfEntry(const QStringList& list, int index) { return index >= 0 && index == list.size() - 1; }

QString CurrentPrinterName()
{
    // Even an empty default name is stored, so later reads do not query the source again.
    if (!Current())
        Current() = Installed().defaultName;
    return *Current();
}

void SetCurrentPrinterName(const QString& name) { Current() = name; }

frmSetPrinter::frmSetPrinter(const QStringList& printers, const QString& current, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmSetPrinter"));
    setWindowTitle(GetResString(kIdPrinterList));
    setModal(true);
    m_lblTitle = new QLabel(GetResString(kIdPrinter), this);
    m_cmbList = new QComboBox(this);
    m_cmbList->setMinimumContentsLength(28);
    m_cmdOk = new QPushButton(GetResString(kIdOk), this);
    m_cmdCan = new QPushButton(GetResString(kIdCancel), this);
    m_cmdOk->setDefault(true);
    m_cmdOk->setAutoDefault(true);
    m_cmdCan->setAutoDefault(false);
    // The display font on each control: under the main window's style sheet
    // a control takes the application's font, not the window's.
    if (App().DisplayFont) {
        // Runs after every control exists, so findChildren reaches them all.
        setFont(FontFromSetting(*App().DisplayFont));
        for (QWidget* control : findChildren<QWidget*>())
            control->setFont(font());
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_lblTitle, 0, 0);
    grid->addWidget(m_cmbList, 0, 1, 1, 2);
    grid->addWidget(m_cmdOk, 1, 1);
    grid->addWidget(m_cmdCan, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The current printer, or "PDF file" (the last entry) when no printer
    // of that name is installed.
    int preselect = static_cast<int>(printers.size()) - 1;
    // With printers {"A", "B", "last"}, current "B" preselects 1, and an unknown current
    // preselects 2. An empty list leaves -1, which the OK handler reports.
    for (int i = 0; i < printers.size(); ++i) {
        m_cmbList->addItem(printers[i]);
        // An empty current never matches, so an empty entry is never preselected by name.
        if (printers[i] == current && !current.isEmpty())
            preselect = i;
    }
    m_cmbList->setCurrentIndex(preselect);

    // OK with nothing chosen says so and leaves the list open.
    connect(m_cmdOk, &QPushButton::clicked, this, [this] {
        // An index of -1 occurs only when the list is empty.
        if (m_cmbList->currentIndex() < 0) {
            MsgBox(GetResString(kIdNoneChosen), MsgButtons::Ok, MsgIcon::Critical, GetResString(kIdPrinterList));
            return;
        }
        m_selNo = m_cmbList->currentIndex();
        accept();
    });
    // Escape and the close box reject the dialog as Cancel does.
    connect(m_cmdCan, &QPushButton::clicked, this, [this] {
        m_selNo = -1;
        reject();
    });
}

int ChoosePrinter(const QStringList& printers, const QString& current)
{
    // The dialog lives on the stack, so SelNo is read before it is destroyed.
    frmSetPrinter dialog(printers, current, QApplication::activeWindow());
    Prompt().RunWindow(&dialog);
    return dialog.SelNo();
}
