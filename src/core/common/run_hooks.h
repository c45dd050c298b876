#ifndef QUILL_RUN_HOOKS_H
#define QUILL_RUN_HOOKS_H

namespace quill {

// What a long run tells its caller and lets it do between pieces of work.
// Any hook may be null. checkInterrupt may leave the run for good (R's
// interrupts unwind the stack): the core keeps no object that would need
// releasing, only work space from the caller's arena.
struct RunHooks {
    void *context;
    void (*checkInterrupt)(void *context);
    // Around the draws of one weighting iteration or one curves run.
    void (*randomBegins)(void *context);
    void (*randomEnds)(void *context);
    // Progress of a weighting run: a checked iteration starts, and the
    // stability count that its check found.
    void (*iterationStarts)(void *context, int iteration);
    void (*stableCount)(void *context, int count);
    // Every finished iteration, checked or not (for progress reports).
    void (*iterationDone)(void *context, int iteration, int iterationCount);

    void interruptPoint() const { if (checkInterrupt) checkInterrupt(context); }
    void beginDraws() const { if (randomBegins) randomBegins(context); }
    void endDraws() const { if (randomEnds) randomEnds(context); }
};

} // namespace quill

#endif
