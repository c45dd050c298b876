# Argument lists of the weight-vector routines: the simplex projection and
# the weighted draw of a tree's variable list (draw_omega, or
# quill_draw_omega, which brackets the draws with R's random state).

simplexe_args <- function(proba, varCount = length(proba)) routine_args_here("simplexe")

draw_omega_args <- function(proba, varCount = length(proba), omega = integer(varsPerTree),
                            varsPerTree, cumProba = double(varCount),
                            varOrder = integer(varCount)) {
  routine_args_here("draw_omega")
}
