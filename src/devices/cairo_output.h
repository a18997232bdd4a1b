// Cairo's stream writing (PNG, SVG and PDF surfaces) into an OutputFile.
#pragma once

#include <cairo.h>

#include <exception>

#include "devices/output_file.h"

namespace tarvex {

// The closure of cairo's write function. A failure of the file is kept and
// thrown by Check() once cairo is done with the stream: an exception must
// not pass through cairo's own frames.
class CairoOutput {
 public:
  explicit CairoOutput(OutputFile& out) : out_(out) {}

  // A cairo_write_func_t; `closure` is the CairoOutput.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);

  // Throws the file's failure, or a RunFailure with cairo's reason when
  // `status` is not success.
  void Check(cairo_status_t status) const;

 private:
  OutputFile& out_;
  std::exception_ptr failure_;
};

}  // namespace tarvex
