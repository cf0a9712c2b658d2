// What the boost step of an optimizer (internet or RAM) came to, for the run
// that called it: the run records and shows a failure or a stop as such and
// reports the module as optimized only after a step that succeeded.
#pragma once

enum class OptimizerStepOutcome {
    Optimized,          // the step changed something
    AlreadyOptimized,   // nothing needed changing
    NothingChosen,      // no setting chosen to optimize
    Stopped,            // the user's stop ended it
    Failed,
};

inline bool StepSucceeded(OptimizerStepOutcome outcome)
{
    return outcome == OptimizerStepOutcome::Optimized || outcome == OptimizerStepOutcome::AlreadyOptimized;
}
