#include "RunControl.h"

#include <wx/utils.h>

QorRunPause::QorRunPause(QorRunControl* control) : control_(control) {
    if (!control_) return;
    if (control_->pauseDepth++ > 0) return;  // an outer pause holds the thread already
    control_->SetRunMode(RunStop);
    // The thread gives up runMutex only while it waits for a run command.
    while (control_->runMutex.TryLock() != wxMUTEX_NO_ERROR) {
        control_->ReleaseRefreshes();
        wxMilliSleep(1);
    }
    locked_ = true;
}

QorRunPause::~QorRunPause() {
    if (!control_) return;
    --control_->pauseDepth;
    if (locked_) control_->runMutex.Unlock();
}
