library(testthat)
library(quill)

test_check("quill")
