// What a Wayland compositor shows, read from weston's protocol log (the "proto" log scope: one line per
// request and event of every client). A top-level window is on the screen from the first commit of its
// surface with a buffer attached until it is destroyed or its buffer taken away; it is known by its title
// and application id. Only requests are read ("rq" lines); a client's object ids are its own, so every
// object is keyed by client and id, and an id used again for a new object starts afresh.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tavlin::testing {

class CompositorLog {
 public:
  struct Toplevel {
    std::string title;
    std::string appId;
    bool shown = false;
    int timesShown = 0;  // how often it came on the screen
  };

  // Takes the log's text as it comes, in pieces of any size.
  void Feed(std::string_view text) {
    pending_.append(text);
    for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
      Line(std::string_view(pending_).substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  // How often windows titled `title` came on the screen, and how many of them are on it now.
  int TimesShown(const std::string& title) const {
    int times = history_.count(title) ? history_.at(title) : 0;
    for (const auto& [key, toplevel] : toplevels_)
      if (toplevel.title == title) times += toplevel.timesShown;
    return times;
  }
  int ShownNow(const std::string& title) const {
    int shown = 0;
    for (const auto& [key, toplevel] : toplevels_) shown += toplevel.title == title && toplevel.shown;
    return shown;
  }
  // The application id of a window titled `title` now on the screen; empty when none is.
  std::string AppIdOfShown(const std::string& title) const {
    for (const auto& [key, toplevel] : toplevels_)
      if (toplevel.title == title && toplevel.shown) return toplevel.appId;
    return {};
  }

 private:
  struct Surface {
    bool bufferPending = false;  // what the next commit makes current
    bool attachPending = false;
    bool buffer = false;
    std::string toplevel;  // key of its xdg_toplevel, if it has one
  };

  // "[time][proto] client 0x5576e0a00bf0 rq xdg_toplevel@14.set_title("Corvanta")"
  void Line(std::string_view line) {
    const size_t client = line.find("] client ");
    if (client == std::string_view::npos) return;
    const size_t clientEnd = line.find(' ', client + 9);
    const size_t request = line.find(" rq ", client);
    if (clientEnd == std::string_view::npos || request != clientEnd) return;
    const std::string who(line.substr(client + 9, clientEnd - client - 9));
    const std::string_view call = line.substr(request + 4);
    const size_t dot = call.find('.');
    const size_t open = call.find('(');
    if (dot == std::string_view::npos || open == std::string_view::npos || open < dot) return;
    const std::string object = who + ' ' + std::string(call.substr(0, dot));
    const std::string_view method = call.substr(dot + 1, open - dot - 1);
    const std::string_view args = call.substr(open + 1, call.size() - open - 2);
    Request(who, object, method, args);
  }

  void Request(const std::string& who, const std::string& object, std::string_view method,
               std::string_view args) {
    if (method == "create_surface") {
      surfaces_[who + ' ' + NewId(args)] = Surface{};
    } else if (method == "get_xdg_surface") {
      const size_t comma = args.find(", ");
      if (comma != std::string_view::npos)
        xdgSurfaces_[who + ' ' + NewId(args)] = who + ' ' + std::string(args.substr(comma + 2));
    } else if (method == "get_toplevel") {
      const std::string key = who + ' ' + NewId(args);
      Forget(key);
      toplevels_[key] = Toplevel{};
      surfaces_[xdgSurfaces_[object]].toplevel = key;
      surfaceOf_[key] = xdgSurfaces_[object];
    } else if (method == "set_title" && toplevels_.count(object)) {
      toplevels_[object].title = Quoted(args);
    } else if (method == "set_app_id" && toplevels_.count(object)) {
      toplevels_[object].appId = Quoted(args);
    } else if (method == "attach" && surfaces_.count(object)) {
      surfaces_[object].attachPending = true;
      surfaces_[object].bufferPending = args.substr(0, 3) != "nil";
    } else if (method == "commit" && surfaces_.count(object)) {
      Commit(surfaces_[object]);
    } else if (method == "destroy" && toplevels_.count(object)) {
      Forget(object);
    } else if (method == "destroy" && surfaces_.count(object)) {
      if (!surfaces_[object].toplevel.empty()) Forget(surfaces_[object].toplevel);
      surfaces_.erase(object);
    }
  }

  void Commit(Surface& surface) {
    if (surface.attachPending) surface.buffer = surface.bufferPending;
    surface.attachPending = false;
    if (surface.toplevel.empty() || !toplevels_.count(surface.toplevel)) return;
    Toplevel& toplevel = toplevels_[surface.toplevel];
    if (surface.buffer && !toplevel.shown) ++toplevel.timesShown;
    toplevel.shown = surface.buffer;
  }

  // The top-level window is gone: its count stays in the history.
  void Forget(const std::string& key) {
    const auto it = toplevels_.find(key);
    if (it == toplevels_.end()) return;
    history_[it->second.title] += it->second.timesShown;
    if (surfaces_.count(surfaceOf_[key])) surfaces_[surfaceOf_[key]].toplevel.clear();
    surfaceOf_.erase(key);
    toplevels_.erase(it);
  }

  // "new id xdg_toplevel@14" (first argument) -> "xdg_toplevel@14"
  static std::string NewId(std::string_view args) {
    constexpr std::string_view kNew = "new id ";
    if (args.substr(0, kNew.size()) != kNew) return {};
    args.remove_prefix(kNew.size());
    return std::string(args.substr(0, args.find(',')));
  }
  static std::string Quoted(std::string_view args) {
    const size_t first = args.find('"');
    const size_t last = args.rfind('"');
    return first == std::string_view::npos || last <= first
               ? std::string()
               : std::string(args.substr(first + 1, last - first - 1));
  }

  std::string pending_;
  std::map<std::string, Surface> surfaces_;         // wl_surface
  std::map<std::string, std::string> xdgSurfaces_;  // xdg_surface -> its wl_surface
  std::map<std::string, Toplevel> toplevels_;       // xdg_toplevel
  std::map<std::string, std::string> surfaceOf_;    // xdg_toplevel -> its wl_surface
  std::map<std::string, int> history_;              // title -> times shown by windows now destroyed
};

}  // namespace tavlin::testing
