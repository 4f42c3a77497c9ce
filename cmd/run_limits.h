// The limits a run holds to: the client's, with the time limit over the whole run up to the
// table. A file of its own so that a test build of the program can link a shorter one.
#ifndef QUORVANE_CMD_RUN_LIMITS_H_
#define QUORVANE_CMD_RUN_LIMITS_H_

#include "quote/client.h"

namespace quorvane::cmd {

quote::ClientLimits RunLimits();

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_RUN_LIMITS_H_
