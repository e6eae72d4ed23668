// until_viewable TITLE TIMEOUT_MS PROGRAM [ARGUMENTS...]
//
// Starts PROGRAM and waits, on its own X connection, until a top-level window
// whose title begins with TITLE is viewable (mapped, and its window manager's
// frame too). Prints "PID MILLISECONDS" (from just before the program's
// exec), or "PID timeout", on one line, then waits for the program to end
// and ends with its status; on a timeout it ends the program.
//
// It sleeps in poll() between X events, so that the two programs measured
// side by side share the machine with the same small load.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string value;
    if (r) {
        value.assign(static_cast<const char*>(xcb_get_property_value(r)),
                     static_cast<std::size_t>(xcb_get_property_value_length(r)));
    }
    std::free(r);
    return value;
}

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return viewable;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: until_viewable TITLE TIMEOUT_MS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    const long timeoutMs = std::strtol(argv[2], nullptr, 10);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "until_viewable: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    // New top-level windows are reported as they are created.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "until_viewable: cannot start %s\n", argv[3]);
        return 2;
    }

    std::set<xcb_window_t> watched;
    const auto matches = [&](xcb_window_t w) {
        std::string name = Property(c, w, netName);
        if (name.empty()) {
            name = Property(c, w, XCB_ATOM_WM_NAME);
        }
        return name.compare(0, title.size(), title) == 0 && Viewable(c, w);
    };
    const auto watch = [&](xcb_window_t w) {
        if (!watched.insert(w).second) {
            return false;
        }
        // Its map, its frame's map (visibility), a later title.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_VISIBILITY_CHANGE |
                              XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
        return matches(w);  // it may have been mapped before the mask took effect
    };

    bool found = false;
    const int fd = xcb_get_file_descriptor(c);
    while (!found) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        if (elapsed >= timeoutMs || waitpid(pid, nullptr, WNOHANG) == pid) {
            break;
        }
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        xcb_window_t w = XCB_WINDOW_NONE;
        bool fresh = false;
        switch (e->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY:
                w = reinterpret_cast<xcb_create_notify_event_t*>(e)->window;
                fresh = true;
                break;
            case XCB_MAP_NOTIFY:
                w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                break;
            case XCB_VISIBILITY_NOTIFY:
                w = reinterpret_cast<xcb_visibility_notify_event_t*>(e)->window;
                break;
            case XCB_PROPERTY_NOTIFY:
                w = reinterpret_cast<xcb_property_notify_event_t*>(e)->window;
                break;
            default:
                break;
        }
        std::free(e);
        if (w == XCB_WINDOW_NONE) {
            continue;
        }
        if (fresh) {
            found = watch(w);
        } else if (watched.count(w)) {
            found = matches(w);
        }
    }
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (found) {
        std::printf("%d %.1f\n", static_cast<int>(pid), ms);
    } else {
        std::printf("%d timeout\n", static_cast<int>(pid));
        kill(pid, SIGTERM);
    }
    std::fflush(stdout);
    xcb_disconnect(c);
    int status = 0;
    waitpid(pid, &status, 0);
    return found && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
