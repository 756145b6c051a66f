// The one error of an output of the companions, as an exception.
#pragma once

#include <stdexcept>
#include <string>

namespace companion {

// An output that cannot be opened, written, closed or put in place. The
// message names the output and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "cannot write 'NAME': REASON", the reason from the error number.
OutputError outputError(const std::string& what, const std::string& name,
                        int error);

}  // namespace companion
