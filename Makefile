# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test setup setup-run build program build-asan bench format clean deb lintian translations install-rule

# Only the program and its translations, from only the packages they need:
# the tests, their tools and the benchmarks come with `make test`.
run: program
	@scripts/run.sh build/default/app/kestovan

program:
	@scripts/setup.sh run
	cmake --preset default -DKESTOVAN_TESTS=OFF >/dev/null
	cmake --build --preset default -j $(JOBS) --target kestovan

test: setup
	cmake --preset default -DKESTOVAN_TESTS=ON >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

setup:
	@scripts/setup.sh test

build: setup
	cmake --preset default -DKESTOVAN_TESTS=ON >/dev/null
	cmake --build --preset default -j $(JOBS)

bench: build
	@for b in build/default/bench/bench_*; do $$b; done

# The Debian package, from a build folder of its own with Debian's compiler
# and linker flags (hardening included): build/deb/kestovan_<version>_amd64.deb
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: setup
	cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVAN_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	cmake --build build/deb -j $(JOBS) --target kestovan kestovan_manual kestovan_changelog
	cd build/deb && cpack -G DEB

# Every lintian remark on that package, explained; errors and warnings fail.
lintian: deb
	lintian --info --display-info --fail-on error,warning build/deb/kestovan_*_amd64.deb

# Collects new and changed texts into translations/*.ts for Qt Linguist.
translations:
	@scripts/update_translations.sh

# The udev rule that lets the user at the seat read their mice, from this
# tree, for a build from source (the package installs it itself); then the
# input nodes are told again so that it applies without plugging in again.
RULE = /etc/udev/rules.d/70-kestovan-mouse.rules
install-rule:
	@scripts/install_rule.sh res/70-kestovan-mouse.rules $(RULE)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
