/*
 * Carries a file failure across cairo's C frames: the write callback stores the exception, and the
 * later check rethrows it in the caller.
 */
#include "devices/cairo_output.h"

#include <string>
#include <string_view>

#include "base/failure.h"

namespace tarvex {

cairo_status_t CairoOutput::Write(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<CairoOutput*>(closure);
  if (self->failure_) return CAIRO_STATUS_WRITE_ERROR;
  try {
    self->out_.Write(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (...) {
    self->failure_ = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void CairoOutput::Check(cairo_status_t status) const {
  // The stored exception goes first: cairo's status would only say that a write failed, not why.
  if (failure_) std::rethrow_exception(failure_);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw RunFailure("cannot write " + out_.Name().string() + ": " +
                     cairo_status_to_string(status));
  }
}

}  // namespace tarvex
