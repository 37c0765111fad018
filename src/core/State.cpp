#include "core/State.h"

namespace fento {

State::State() { SetDefaultBCTypeDefs(Problem); }

}  // namespace fento
