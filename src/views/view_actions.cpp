/*
 * Copies or exports a record for the data view windows: the graph's picture when the graph is
 * chosen, the sample text otherwise. ExportRecord asks for a file, confirms before overwriting,
 * writes the file and remembers the path. CopyRecord puts the same content on the clipboard. Both
 * show failures in a message box and return false, which tells the caller to leave the focus where
 * it was.
 */
#include "views/view_actions.h"

#include "views/view_export.h"
#include "views/view_widgets.h"

#include "common/errors.h"
#include "common/paths.h"
#include "common/prompt.h"
#include "common/resstrings.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {
void ReportWriteFailure(const QString& path, const QString& reason)
{
    // The path is shown with the platform's separators.
    MsgBox(GetResString(5820, QDir::toNativeSeparators(path), reason), MsgButtons::Ok, MsgIcon::Critical,
           GetResString(5821));
}
}

bool ExportRecord(bool graph, QString& lastExport, const SampleTextFn& text, const QImage& picture)
{
    FileRequest request;
    request.filter = GetResString(graph ? 5712 : 5701);
    request.fileName = ProposedExportName(lastExport, graph, ProgramFolder());
    request.initialDir = QFileInfo(request.fileName).absolutePath();
    // The filter index starts at 1 and the dialog may change it; for text, it chooses the
    // separator.
    int filter = 1;
    request.chosenFilter = &filter;
    const QString path = Prompt().GetSaveFileName(request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)
        && MsgBox(GetResString(5307), MsgButtons::YesNo, MsgIcon::Question, GetResString(5308)) != MsgResult::Yes)
        return false;
    QString error;
    if (graph) {
        if (!WriteBitmapFile(path, picture, &error)) {
            ReportWriteFailure(path, error);
            return false;
        }
    } else {
        QString body;
        try {
            // The text is built only after the file is chosen. An error while building it stops
            // the export before the file is written.
            body = text(ExportSeparator(filter));
        } catch (const PelkarError& e) {
            MsgBox(GetResString(5822, e.Message()), MsgButtons::Ok, MsgIcon::Critical, GetResString(5821));
            return false;
        }
        // A line break follows the body.
        if (!WriteTextFile(path, body + QStringLiteral("\r\n"), &error)) {
            ReportWriteFailure(path, error);
            return false;
        }
    }
    // Only a finished export updates lastExport, which proposes the next file name.
    lastExport = path;
    return true;
}

bool CopyRecord(bool graph, const SampleTextFn& text, const QImage& picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (graph) {
        clipboard->setImage(picture);
        return true;
    }
    try {
        // On the clipboard, fields are always separated by tabs, whatever the export filter.
        clipboard->setText(text(QStringLiteral("\t")));
    } catch (const PelkarError& e) {
        MsgBox(GetResString(5822, e.Message()), MsgButtons::Ok, MsgIcon::Critical, GetResString(5821));
        return false;
    }
    return true;
}
