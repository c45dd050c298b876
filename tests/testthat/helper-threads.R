# The suite grows trees on at most two threads, as CRAN asks of packages;
# the thread-count tests set their counts themselves.
options(quill.threads = 2L)
