#pragma once

// An X atom by its name, on a connection of the program's own or Qt's.

#ifdef FENTO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fento::gui {

// The atom of that name, made if the server has none yet; XCB_ATOM_NONE when it does not answer.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (!atom) return XCB_ATOM_NONE;
    const xcb_atom_t value = atom->atom;
    std::free(atom);
    return value;
}

}  // namespace fento::gui
#endif
