#ifndef QUILL_FAILURE_H
#define QUILL_FAILURE_H

namespace quill {

// Why a run could not go on. The core reports it and returns; the entry
// point that called it turns it into an error of its own wording.
enum FailureKind {
    NO_FAILURE = 0,
    NO_BOOTSTRAP_SAMPLE, // no bootstrap sample held every class and left one out
    NO_SPLITTING_TREE,   // the trees of a weighting iteration never split their root
    NO_SPLITTING_LIST,   // the trees on a fixed ranking never split their root
    UNREADABLE_COLUMNS   // a column source could not read a block (attempts: its first column)
};

struct Failure {
    FailureKind kind;
    int attempts; // tries made before giving up
    bool failed() const { return kind != NO_FAILURE; }
};

inline Failure noFailure() { return Failure{NO_FAILURE, 0}; }

} // namespace quill

#endif
