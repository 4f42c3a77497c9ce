#include "cmd/output.h"

#include "table/render/writer.h"

namespace quorvane::cmd {

bool WriteAll(int fd, std::string_view bytes) {
  return table::render::FdWriter(fd).Write(bytes).ok();
}

}  // namespace quorvane::cmd
