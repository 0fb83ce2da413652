#include "editor/tabs.h"

#include "tests/editor/editing_fixture.h"
