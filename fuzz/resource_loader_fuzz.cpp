// Feeds arbitrary bytes to the resource loader, as a set image in memory and
// as a set file, and loads every index of the offset table and one beyond.
#include <cstdint>

#include "fuzz/input_file.h"
#include "ui/resource_set.h"

namespace {

void LoadEveryResource(size_t imageSize) {
  const size_t indexes = imageSize / 4 + 1;
  for (size_t index = 0; index < indexes && index <= 0xFFFF; ++index) {
    ui::FreeResource(ui::LoadResource(static_cast<uint16_t>(index)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::ResourceSetInit();
  if (ui::PushMemorySource({data, size})) {
    LoadEveryResource(size);
    ui::PopSource();
  }

  const fuzz::InputFile file(data, size, ".rsc");
  if (file.written() && ui::PushFileSource(file.path().c_str())) {
    LoadEveryResource(size);
    ui::PopSource();
  }
  return 0;
}
