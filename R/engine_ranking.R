## The best variables of a fit, in one order for every view of it: ranking,
## print(), summary(), plot(), head() and top_variables().
##
## Equal values are ordered as the native routines order them (R's revsort
## heap sort, which is fixed for given values but not the column order): the
## stability check of learn_weights() and the choice of the best top_count
## variables in learn_curves() both rank that way, so the top variables shown
## are the ones the run compared or grew its trees on.

nativeRanking <- function(values)
    .Call(quill_rank_weights, as.double(values))
