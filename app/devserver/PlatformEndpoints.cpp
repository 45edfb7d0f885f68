#include "app/devserver/PlatformEndpoints.h"

#include "app/devserver/DevServerContext.h"

namespace devserver {

void RegisterPlatformEndpoints(httplib::Server& /*server*/, DevServerContext& /*context*/) {}

}  // namespace devserver
