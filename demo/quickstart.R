## quill quick start: which of 1000 variables carry the class signal?
library(quill)

## 100 samples, 1000 variables, 10 of them informative, 2 classes.
sim <- simulate_wide(n = 100, p = 1000, informative = 10, seed = 2026)
train <- 1:70
cat("Informative variables:", paste(sim$informative, collapse = " "), "\n\n")

## Rank the variables and learn their weights on the training samples at
## the defaults (?learn_weights says what they are and why). The seed makes
## the run repeat exactly, on any number of threads; the progress messages
## say what the run does (suppressMessages() or verbose = FALSE quiets them).
set.seed(1)
fit <- learn_weights(sim$x[train, ], sim$y[train])
print(fit, top = 15)

hits <- intersect(head(fit$ranking, 10), sim$informative)
cat(sprintf("\n%d of the %d informative variables rank among the top 10: %s\n\n",
            length(hits), length(sim$informative),
            paste(hits, collapse = " ")))

## How well does the learned ranking classify the 30 held-out samples?
set.seed(2)
curves <- learn_curves(sim$x[train, ], sim$y[train], sim$x[-train, ],
                       sim$y[-train], score = fit, trees = 100,
                       top_count = 10)
print(curves, top = 5)

## The pictures, written to a file in the working directory.
out <- file.path(getwd(), "quill-quickstart.png")
grDevices::png(out, width = 1200, height = 500, res = 110)
layout(matrix(1:2, 1))
plot(fit, top = 15)   # one iteration ran: the scores alone
plot(curves)
invisible(grDevices::dev.off())
cat("\nPlots written to", out, "\n")
