// libjack, loaded when the JACK backend first calls into it rather than when the program starts:
// a start that talks to the ALSA sequencer (every start on a machine with sound hardware) maps
// neither libjack nor the database library it brings along. Each function the backend calls is
// defined here under its own name and passes the call on to the library, which is opened at the
// first call of any of its functions. Nothing but this file names the library: the libraries of
// the MIDI transport do not link it.
//
// A library that cannot be opened, or a function it lacks, is reported once on standard error;
// the calls then do nothing and answer zero or null. Opening a client then fails with JackFailure,
// which the client reports as a client that could not be opened.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <cstdarg>

#include "ZRFramework/Platform/SharedLibrary.h"

namespace {

constexpr const char *kLibrary = "libjack.so.0";

// Opened once, by whichever thread calls first (function-local statics start thread-safely).
void *Resolve(const char *name) {
  static void *const library = ZR::Platform::OpenLinkedLibrary(kLibrary, false, "JACK");
  return ZR::Platform::FindLinkedLibraryEntry(library, kLibrary, name, "JACK");
}

}  // namespace

// Return type, name, parameters and the arguments that pass them on, as the headers declare them.
#define ZR_JACK_FUNCTIONS(X) \
  X(int, jack_activate, (jack_client_t *client), (client)) \
  X(int, jack_client_close, (jack_client_t *client), (client)) \
  X(int, jack_connect, (jack_client_t *client, const char *source_port, const char *destination_port), (client, source_port, destination_port)) \
  X(int, jack_deactivate, (jack_client_t *client), (client)) \
  X(int, jack_disconnect, (jack_client_t *client, const char *source_port, const char *destination_port), (client, source_port, destination_port)) \
  X(jack_time_t, jack_frames_to_time, (const jack_client_t *client, jack_nframes_t frames), (client, frames)) \
  X(void, jack_free, (void *ptr), (ptr)) \
  X(char *, jack_get_client_name, (jack_client_t *client), (client)) \
  X(const char **, jack_get_ports, (jack_client_t *client, const char *port_name_pattern, const char *type_name_pattern, unsigned long flags), (client, port_name_pattern, type_name_pattern, flags)) \
  X(jack_time_t, jack_get_time, (void), ()) \
  X(jack_nframes_t, jack_last_frame_time, (const jack_client_t *client), (client)) \
  X(void, jack_midi_clear_buffer, (void *port_buffer), (port_buffer)) \
  X(int, jack_midi_event_get, (jack_midi_event_t *event, void *port_buffer, uint32_t event_index), (event, port_buffer, event_index)) \
  X(jack_midi_data_t *, jack_midi_event_reserve, (void *port_buffer, jack_nframes_t time, size_t data_size), (port_buffer, time, data_size)) \
  X(uint32_t, jack_midi_get_event_count, (void *port_buffer), (port_buffer)) \
  X(size_t, jack_midi_max_event_size, (void *port_buffer), (port_buffer)) \
  X(void, jack_on_info_shutdown, (jack_client_t *client, JackInfoShutdownCallback shutdown_callback, void *arg), (client, shutdown_callback, arg)) \
  X(jack_port_t *, jack_port_by_id, (jack_client_t *client, jack_port_id_t port_id), (client, port_id)) \
  X(jack_port_t *, jack_port_by_name, (jack_client_t *client, const char *port_name), (client, port_name)) \
  X(int, jack_port_connected, (const jack_port_t *port), (port)) \
  X(int, jack_port_connected_to, (const jack_port_t *port, const char *port_name), (port, port_name)) \
  X(const char **, jack_port_get_all_connections, (const jack_client_t *client, const jack_port_t *port), (client, port)) \
  X(void *, jack_port_get_buffer, (jack_port_t *port, jack_nframes_t frames), (port, frames)) \
  X(int, jack_port_is_mine, (const jack_client_t *client, const jack_port_t *port), (client, port)) \
  X(const char *, jack_port_name, (const jack_port_t *port), (port)) \
  X(jack_port_t *, jack_port_register, (jack_client_t *client, const char *port_name, const char *port_type, unsigned long flags, unsigned long buffer_size), (client, port_name, port_type, flags, buffer_size)) \
  X(const char *, jack_port_short_name, (const jack_port_t *port), (port)) \
  X(int, jack_port_unregister, (jack_client_t *client, jack_port_t *port), (client, port)) \
  X(jack_ringbuffer_t *, jack_ringbuffer_create, (size_t sz), (sz)) \
  X(void, jack_ringbuffer_free, (jack_ringbuffer_t *rb), (rb)) \
  X(void, jack_ringbuffer_get_read_vector, (const jack_ringbuffer_t *rb, jack_ringbuffer_data_t *vec), (rb, vec)) \
  X(void, jack_ringbuffer_get_write_vector, (const jack_ringbuffer_t *rb, jack_ringbuffer_data_t *vec), (rb, vec)) \
  X(void, jack_ringbuffer_read_advance, (jack_ringbuffer_t *rb, size_t cnt), (rb, cnt)) \
  X(size_t, jack_ringbuffer_read_space, (const jack_ringbuffer_t *rb), (rb)) \
  X(void, jack_ringbuffer_write_advance, (jack_ringbuffer_t *rb, size_t cnt), (rb, cnt)) \
  X(size_t, jack_ringbuffer_write_space, (const jack_ringbuffer_t *rb), (rb)) \
  X(void, jack_set_error_function, (void (*func)(const char *)), (func)) \
  X(void, jack_set_info_function, (void (*func)(const char *)), (func)) \
  X(int, jack_set_port_connect_callback, (jack_client_t *client, JackPortConnectCallback connect_callback, void *arg), (client, connect_callback, arg)) \
  X(int, jack_set_process_callback, (jack_client_t *client, JackProcessCallback process_callback, void *arg), (client, process_callback, arg))

// Each entry point looks its function up once; without it the call answers zero (or null).
#define ZR_JACK_DEFINE(result, name, parameters, arguments)                                   \
  extern "C" result name parameters {                                                       \
    using Function = result(*) parameters;                                                  \
    static const auto function = reinterpret_cast<Function>(Resolve(#name));                \
    if (function == nullptr) return static_cast<result>(0);                                 \
    return function arguments;                                                              \
  }
ZR_JACK_FUNCTIONS(ZR_JACK_DEFINE)
#undef ZR_JACK_DEFINE

// The one variadic entry: the only optional argument is the server's name, which comes with
// JackServerName.
extern "C" jack_client_t *jack_client_open(const char *client_name, jack_options_t options,
                                           jack_status_t *status, ...) {
  using Function = jack_client_t *(*)(const char *, jack_options_t, jack_status_t *, ...);
  static const auto function = reinterpret_cast<Function>(Resolve("jack_client_open"));
  if (function == nullptr) {
    if (status != nullptr) *status = JackFailure;
    return nullptr;
  }
  if ((options & JackServerName) == 0) return function(client_name, options, status);
  va_list arguments;
  va_start(arguments, status);
  const char *serverName = va_arg(arguments, const char *);
  va_end(arguments);
  return function(client_name, options, status, serverName);
}
