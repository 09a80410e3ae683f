#include "platform/net/HttpSystem.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"

namespace hantu {

void HttpSystem::watch(Component& owner, std::shared_ptr<HttpRequest> request,
                       std::function<void(const HttpRequest&)> done) {
  watched_.push_back({std::move(request), Ref<Component>(&owner), owner.describe(), std::move(done),
                      owner.world().time().frameCount});
}

void HttpSystem::report(const Watched& w) {
  const HttpRequest& r = *w.request;
  if (r.succeeded()) return;
  const std::string line = w.who + ": GET " + redactUrl(r.url()) + " failed: " + r.error();
  // No network is an ordinary state of a player's device, not something gone wrong: a note for
  // the developers. A server that answers badly, a refused address or a certificate is a warning.
  if (r.unreachable())
    Log::developer(line + " (no connection)");
  else
    Log::warning(line);
}

void HttpSystem::afterUpdate(World& world) {
  const uint64_t frame = world.time().frameCount;
  std::vector<Watched> ready;
  std::erase_if(watched_, [&](Watched& w) {
    if (!w.request->isDone() || frame <= w.askedFrame) return false;
    ready.push_back(std::move(w));
    return true;
  });
  // Callbacks may start more downloads; those wait for a later frame.
  for (Watched& w : ready) {
    report(w);
    Component* owner = w.owner.get();
    if (!owner || !w.done) continue;
    World::runHook(*owner, "download callback", [&] { w.done(*w.request); });
  }
}

}  // namespace hantu
