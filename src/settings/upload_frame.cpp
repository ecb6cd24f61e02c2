/*
 * Runs the shared upload sequence that each instrument write describes in an UploadStep. Whether
 * the frame owns the progress window is decided once at the start from ProcessState and decides
 * whether commands are locked, the window closed and a result box shown. The optional hooks run at
 * fixed points around the request. The result is taken from the answer flag in the app state, the
 * step's outcome rule and, when owned, the read-back.
 */
#include "settings/upload_frame.h"

#include "common/appstate.h"
#include "common/prompt.h"
#include "common/resstrings.h"
#include "download/download_panel.h"
#include "download/download_support.h"
#include "download/frmUpload.h"
#include "interface/qvif_port.h"
#include "shared/shared_state.h"

namespace {

enum : int {
    kIdUploadComplete = 5311,
    kIdUploadTitle = 5312,
    kIdUploadFail = 5313,
    kIdUploadFailTitle = 5314,
    kIdPaneStart = 5428,
    kIdPaneComplete = 5429,
    kIdPaneFail = 5430,
    kIdLogStart = 5535,
    kIdNowUploading = 6001,
};

} // namespace

bool OperationRunning()
{
    const std::int32_t state = App().ProcessState;
    return state == 4 || state == 7;
}

UploadOutcome RunUploadFrame(DownloadPanel& download, const UploadStep& step)
{
    // Taken once: a ProcessState change made by the hooks does not change who closes the window.
    const bool owned = !OperationRunning();
    QvifPort* port = download.State().uclQvport;

    if (owned || step.askInEveryState) {
        // A fixed title wins over the string-table title when it is set.
        const QString title =
            step.questionTitle.isEmpty() ? GetResString(step.questionTitleId) : step.questionTitle;
        const MsgResult answer =
            MsgBox(GetResStringV(step.questionId, step.questionArgs), MsgButtons::YesNo, MsgIcon::Question, title, 1);
        if (answer != MsgResult::Yes)
            return UploadOutcome::Declined;
    }
    frmUpload& upload = download.UploadForm();
    // With askInEveryState during a running operation, the window is shown here but not locked,
    // unloaded or boxed by this frame.
    const bool showWindow = owned || step.askInEveryState;
    if (owned)
        download.LockCommands();
    if (showWindow) {
        upload.ShowWindow();
        upload.SetLabel(GetResString(kIdNowUploading));
        upload.SetCaption(GetResString(kIdUploadTitle));
    }

    if (step.prepare)
        step.prepare();
    port->AddLog(GetResString(kIdLogStart, DateText()));
    download.AddLogText(GetResString(kIdPaneStart), LogColor::Progress);

    // A step without a request counts as returning false; with Outcome::Answer it can still
    // succeed if the instrument answered.
    const bool result = step.request ? step.request() : false;
    if (step.afterRequest)
        step.afterRequest(result);

    const bool answered = App().AnswerReceived;
    // For example, answered true with AnswerAndResult and a false result fails; the same with
    // Outcome::Answer succeeds.
    const bool success = answered && (step.outcome == UploadStep::Outcome::Answer || result);
    if (success)
        download.AddLogText(GetResString(kIdPaneComplete), LogColor::Progress);
    else
        download.AddLogText(GetResString(kIdPaneFail), LogColor::Failure);

    if (step.afterOutcome)
        step.afterOutcome(success);

    // The running operation keeps the window and the locks and closes them itself.
    if (!owned)
        return success ? UploadOutcome::Complete : UploadOutcome::Failed;

    // A write whose read-back went unanswered is not reported complete.
    const bool complete = success && (!step.readBack || step.readBack());
    upload.Unload();
    download.RestoreCommands();
    if (complete)
        MsgBox(GetResString(kIdUploadComplete), MsgButtons::Ok, MsgIcon::Information, GetResString(kIdUploadTitle));
    else if (success || step.boxOnFailure)
        MsgBox(GetResString(kIdUploadFail), MsgButtons::Ok, MsgIcon::Information, GetResString(kIdUploadFailTitle));
    return complete ? UploadOutcome::Complete : UploadOutcome::Failed;
}
