// The remote configuration.
#include "server/Routes.h"

void mountConfigRoutes(Routes& routes) {
    routes.get("/config", "/config", [](Call& call) {
        if (!call.signedIn()) return;
        record::Reply<nlohmann::json> r = call.context.service.config();
        // The value is read only after refused() returns false; a refused reply ends the route
        // there.
        if (!call.refused(r)) call.reply({{"config", r.value}});
    });
}
