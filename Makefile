# Developer and CI entry points. Every target builds from a temporary copy of
# the tree into a private library, so the checkout never gets object files
# and several people can build from it at once.
#
#   make test       install, run the whole test suite (the README's test command)
#   make sanitize   the same with AddressSanitizer + UBSan
#   make tsan       the same with ThreadSanitizer (the tree threads)
#   make valgrind   a representative subset under valgrind memcheck
#   make check      R CMD build + R CMD check --as-cran, -Wall -Wextra clean
#   make bench      benchmark against ranger / randomForest / Boruta: speed, ranking
#                   quality, selection (reports in bench/results/; bench/README.md
#                   says which script writes what and how long it takes, and each
#                   runs alone too); about 2.5 hours on 8 free cores, most of
#                   it the ranking quality on one thread
#
# QUILL_LIB=DIR keeps the installed library of `make test` in DIR instead of a
# throw-away folder; BENCH_LIB is where the benchmark peers are installed.

SHELL := /bin/bash
BENCH_LIB ?= $(HOME)/.cache/quill-bench-peers

.PHONY: test sanitize tsan valgrind check bench all

test:
	@bash .ci/test.sh

sanitize:
	@bash .ci/sanitize.sh

tsan:
	@bash .ci/tsan.sh

valgrind:
	@bash .ci/valgrind.sh

check:
	@bash .ci/check.sh

bench:
	@BENCH_LIB="$(BENCH_LIB)" bash .ci/bench.sh

all: test sanitize tsan check
