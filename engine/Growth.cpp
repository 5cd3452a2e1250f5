// The growth step of the tile space: the limits checked before the model
// chooses the step's attachments, and what a step that attached nothing
// does (its messages, the temperature program moving on). Which tile types
// fit and which attachments a step makes are the growth model's.
#include "Environment.h"
#include "GrowthModels.h"
#include "TextUtil.h"
#include "TileSpace.h"

const QorFitList* QorTileSpace::FittingTileTypes(const Location& l) { return model_->FittingTileTypes(*this, l); }

void QorTileSpace::SetGrowthModel(std::unique_ptr<QorGrowthModel> model) {
    if (model) model_ = std::move(model);
}

bool QorTileSpace::GrowStep(bool singleTile) {
    const size_t n = frontier_.Size();
    QorStopReason end = QorStopReason::NoTileFits;
    if (n >= 32767) {
        end = QorStopReason::FrontierLimit;
        ShowMessageBox("The frontier space is too large to be processed!", "Frontier space exceeded limit",
                       QorBoxIcon::None);
    } else if (n == 0) {
        end = QorStopReason::FrontierEmpty;
        PostOutputMessage("No more tiles can be added:  the frontier is empty!\n", true, true);
    } else {
        if (model_->ChooseAttachments(*this, singleTile)) return true;
        PostOutputMessage(Format("Stopping execution -> Unable to add tiles to any of the %d frontier locations\n",
                                 int(dead_.Size() + frontier_.Size())),
                          true, true);
        for (const Location& at : frontier_)
            PostDebugMessage(Format("  No fitting tile type for frontier location (%d,%d,%d)\n", at.x, at.y, at.z),
                             true);
        for (const Location& at : dead_)
            PostDebugMessage(Format("  No fitting tile type for frontier location (%d,%d,%d)\n", at.x, at.y, at.z),
                             true);
    }
    if (!program_.empty() && programPosition_ < program_.size() - 1) {
        PostOutputMessage("Switching to next temperature value\n", true, true);
        ++programPosition_;
        const int32_t next = program_[programPosition_];
        if (next >= 1) {
            // The temperature change takes the number of the step that failed
            // to grow, and with it what that step recorded (dead marks).
            ChangeTemperature(next, true);
        } else if (currentStep_ > 0 && history_.ChangeCount(currentStep_) == 0) {
            // A value the temperature refuses changes nothing, and a failed
            // step that changed nothing is no step.
            --currentStep_;
            history_.TruncateAfter(currentStep_);
        }
        return true;
    }
    stopReason_ = end;
    return false;
}
