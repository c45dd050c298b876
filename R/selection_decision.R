## The decision of every variable, from its evidence against the shadows
## and the confirmation of the candidates, in one table that every method
## of the result reads, so that they all give the same answer.
##
## A candidate has a q-value of at most alpha.  With the confirmation it
## is selected when it beats its copies among the candidates (role
## "confirmed") or stands in for a confirmed candidate (role "stand-in",
## its `group` the partner's name); a candidate that does neither is
## tentative.  Without the confirmation every candidate is selected.
## Nothing is selected when the variables predict no better than guessing:
## then every candidate is tentative, and the result says why.

decisionLevels <- c("selected", "tentative", "rejected")

## The table of the variables in column order: their evidence, decision,
## role and group, and the confirmation's score and link for the
## candidates (NA for the others).  `useful` is whether the held-out error
## lies clearly below guessing.
shadowDecision <- function(evidence, alpha, confirmation, confirm, useful) {
    candidate <- evidence$q_value <= alpha
    role <- rep(NA_character_, nrow(evidence))
    group <- rep(NA_character_, nrow(evidence))
    out <- evidence
    out$confirm_score <- NA_real_
    out$confirm_link <- NA_real_
    chosen <- candidate & useful
    if (!is.null(confirmation)) {
        at <- match(names(confirmation$score), evidence$variable)
        out$confirm_score[at] <- unname(confirmation$score)
        out$confirm_link[at] <- unname(confirmation$link)
        confirmed <- unname(confirmation$confirmed)
        standIn <- unname(confirmation$stand_in)
        role[at[confirmed]] <- "confirmed"
        role[at[standIn]] <- "stand-in"
        group[at[confirmed]] <- evidence$variable[at[confirmed]]
        group[at[standIn]] <- unname(confirmation$partner[standIn])
        chosen <- !is.na(role)
    } else if (confirm) {
        chosen <- rep(FALSE, nrow(evidence))
    }
    out$decision <- factor(ifelse(chosen, "selected",
                                  ifelse(candidate, "tentative", "rejected")),
                           decisionLevels)
    out$role <- role
    out$group <- group
    out
}

## The selected variables in the order of their evidence: smallest p-value
## first, then the larger statistic, then the ranking on all samples.
decidedVariables <- function(decision, ranking) {
    ok <- decision[decision$decision == "selected", , drop = FALSE]
    ok$variable[order(ok$p_value, -ok$statistic, match(ok$variable, ranking))]
}

## The confirmed candidates, one per group (a stand-in measures what its
## partner measures), by decreasing confirmation score; without the
## confirmation every selected variable in `selected`'s order.
groupLeaders <- function(decision, selected) {
    if (all(is.na(decision$role)))
        return(selected)
    lead <- decision[!is.na(decision$role) & decision$role == "confirmed" &
                     decision$decision == "selected", , drop = FALSE]
    lead$variable[order(-lead$confirm_score, match(lead$variable, selected))]
}

## Why nothing was selected, or NULL when something was.
emptyReason <- function(selected, useful, decision, alpha) {
    if (length(selected))
        return(NULL)
    if (!useful)
        return("the variables predict no better than guessing the most frequent class")
    if (is.null(decision))
        return("no variable was chosen often enough across the folds")
    if (!any(decision$q_value <= alpha))
        return(sprintf("no variable beat the shadows (no q-value at most %s)",
                       format(alpha)))
    "no candidate beat its permuted copies among the candidates"
}
