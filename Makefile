# The two set-up commands: `make run` and `make test`.
BUILD      ?= build
# Where `make run` works: a copy of the edition's TeX Live example, outside
# the tracked files, kept from run to run.
RUN_DIR    ?= $(BUILD)/texlive-run-$(EDITION)
TEST_BUILD ?= build-test
DEB_BUILD  ?= build-deb
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
# The edition `make run` builds and starts: en (velkrum-en) or de (velkrum-de).
EDITION    ?= en

.PHONY: run build test bench install deb deps clean

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target velkrum-$(EDITION)

# The German edition has a set-up and a sample of its own; the helper
# scripts are the same.
EXAMPLE_en := examples/texlive
SAMPLE_en  := sample.tex
EXAMPLE_de := examples/texlive-de
SAMPLE_de  := beispiel.tex

run: build
	@mkdir -p $(RUN_DIR)
	@for f in EDIT.CFG $(SAMPLE_$(EDITION)); do \
	  [ -e "$(RUN_DIR)/$$f" ] || cp "$(EXAMPLE_$(EDITION))/$$f" "$(RUN_DIR)/"; \
	done
	cd "$(RUN_DIR)" && PATH="$(CURDIR)/examples/texlive:$$PATH" "$(CURDIR)/$(BUILD)/app/velkrum-$(EDITION)" $(SAMPLE_$(EDITION))

$(TEST_BUILD)/build.ninja: | deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKRUM_SANITIZE=ON

test: deps $(TEST_BUILD)/build.ninja
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, from a build of its own with Debian's hardening flags;
# lintian must find no error in it.
deb: deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None \
	  -DVELKRUM_TESTS=OFF -DVELKRUM_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(DEB_BUILD) -j $(JOBS)
	lintian --fail-on error $$(scripts/make-deb.sh $(DEB_BUILD) $(DEB_BUILD))

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(DEB_BUILD)
