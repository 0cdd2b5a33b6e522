// The "os" binding: facts about the machine, read from the system and libuv
// at each call.
#include "src/binding_method.h"
#include "src/errors.h"
#include "src/module_registry.h"

#include <unistd.h>
#include <uv.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Each getter asks gethostname or libuv, converts the answer to script values and hands it back
// through retval. Failures take two routes: the host name, home folder and interface getters fill
// in the exception, while the system name, release, processor and uptime getters leave retval
// unset. No state is kept between calls. The processor and interface getters receive arrays
// allocated by libuv, copy them into script objects and then give them back to libuv. The
// initializer at the end ties the script names to these functions.
CefRefPtr<CefV8Value> Number(uint64_t value) {
  // A double holds integers exactly up to 2^53, so larger counts may be rounded.
  return CefV8Value::CreateDouble(static_cast<double>(value));
}

void Set(CefRefPtr<CefV8Value> owner, const char* name, CefRefPtr<CefV8Value> value) {
  owner->SetValue(name, value, V8_PROPERTY_ATTRIBUTE_NONE);
}

void GetHostname(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                 CefString& exception) {
  char buffer[257];
  if (gethostname(buffer, sizeof(buffer)) != 0)
    return ErrnoException(errno, "gethostname", nullptr, exception);
  // POSIX leaves it open whether a truncated name is terminated, so the last byte is set by hand
  // before the buffer is read as a C string.
  buffer[sizeof(buffer) - 1] = '\0';
  retval = CefV8Value::CreateString(buffer);
}

void GetOSType(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
               CefString&) {
  uv_utsname_t name;
  if (uv_os_uname(&name) == 0) retval = CefV8Value::CreateString(name.sysname);
}

void GetOSRelease(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                  CefString&) {
  uv_utsname_t name;
  if (uv_os_uname(&name) == 0) retval = CefV8Value::CreateString(name.release);
}

void GetCPUs(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
             CefString&) {
  uv_cpu_info_t* cpus = nullptr;
  int count = 0;
  // On failure there is no array to free, and retval stays unset rather than becoming an empty
  // list.
  if (uv_cpu_info(&cpus, &count) != 0) return;
  retval = CefV8Value::CreateArray(count);
  for (int i = 0; i < count; ++i) {
    const uv_cpu_info_t& cpu = cpus[i];
    CefRefPtr<CefV8Value> times = CefV8Value::CreateObject(nullptr);
    // libuv gives these times in milliseconds, added up since boot, so a load figure needs the
    // difference between two calls.
    Set(times, "user", Number(cpu.cpu_times.user));
    Set(times, "nice", Number(cpu.cpu_times.nice));
    Set(times, "sys", Number(cpu.cpu_times.sys));
    Set(times, "idle", Number(cpu.cpu_times.idle));
    Set(times, "irq", Number(cpu.cpu_times.irq));
    CefRefPtr<CefV8Value> entry = CefV8Value::CreateObject(nullptr);
    // The model pointer may be null, and an empty string then takes its place.
    Set(entry, "model", CefV8Value::CreateString(cpu.model ? cpu.model : ""));
    Set(entry, "speed", CefV8Value::CreateDouble(cpu.speed));
    Set(entry, "times", times);
    retval->SetValue(i, entry);
  }
  // Frees the model strings along with the array, so it has to come after the loop that reads
  // them.
  uv_free_cpu_info(cpus, count);
}

// UINT64_MAX leaves retval unset; any other count, 0 included, becomes a number.
void Memory(uint64_t bytes, CefRefPtr<CefV8Value>& retval) {
  if (bytes != UINT64_MAX) retval = Number(bytes);
}

void GetFreeMem(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                CefString&) {
  Memory(uv_get_free_memory(), retval);
}

void GetTotalMem(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                 CefString&) {
  Memory(uv_get_total_memory(), retval);
}

void GetUptime(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
               CefString&) {
  double uptime = 0;
  if (uv_uptime(&uptime) == 0) retval = CefV8Value::CreateDouble(uptime);
}

void GetLoadAvg(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                CefString&) {
  // Filled in the order of the 1, 5 and 15 minute averages, which is also the order of the script
  // array.
  double load[3];
  uv_loadavg(load);
  retval = CefV8Value::CreateArray(3);
  for (int i = 0; i < 3; ++i) retval->SetValue(i, CefV8Value::CreateDouble(load[i]));
}

void GetHomeDirectory(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                      CefString& exception) {
  std::string buffer(PATH_MAX, '\0');
  // Goes in as the buffer's capacity and comes back as the path length without the terminator, or,
  // on UV_ENOBUFS, as the space needed with it.
  size_t size = buffer.size();
  int err = uv_os_homedir(&buffer[0], &size);
  // A longer $HOME: libuv tells the size it needs.
  while (err == UV_ENOBUFS && size > buffer.size()) {
    // With a 4096-byte buffer and a 5000-character path, size comes back as 5001, the buffer grows
    // to that, and the next call sets size to 5000. The loop repeats in case the path grew in
    // between, and ends if libuv asks for no more than the buffer has.
    buffer.resize(size);
    err = uv_os_homedir(&buffer[0], &size);
  }
  if (err != 0) return UVSyscallException(err, "uv_os_homedir", exception);
  // Cuts off the terminator and unused zero bytes, which would otherwise become part of the script
  // string.
  buffer.resize(size);
  retval = CefV8Value::CreateString(buffer);
}

CefRefPtr<CefV8Value> AddressEntry(const uv_interface_address_t& address) {
  // Six pairs of hex digits, five colons and the terminator: 12 + 5 + 1 = 18.
  char mac[18];
  // Plain char may be signed; read as unsigned, a byte of 0xff prints as "ff" and not as
  // "ffffffff", which would overrun its two digits.
  const unsigned char* phys = reinterpret_cast<const unsigned char*>(address.phys_addr);
  std::snprintf(mac, sizeof(mac), "%02x:%02x:%02x:%02x:%02x:%02x", phys[0], phys[1], phys[2],
                phys[3], phys[4], phys[5]);
  // These placeholders remain for an address that is neither IPv4 nor IPv6, with an empty netmask.
  std::string ip = "<unknown sa family>", netmask, family = "<unknown>";
  bool ipv6 = false;
  // The address is a union whose members keep the family in the same place, so reading it through
  // address4 works for IPv6 too.
  if (address.address.address4.sin_family == AF_INET) {
    char text[16];
    const auto* a = reinterpret_cast<const unsigned char*>(&address.address.address4.sin_addr);
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    ip = text;
    const auto* m = reinterpret_cast<const unsigned char*>(&address.netmask.netmask4.sin_addr);
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", m[0], m[1], m[2], m[3]);
    netmask = text;
    family = "IPv4";
  } else if (address.address.address4.sin_family == AF_INET6) {
    char text[65] = "";
    uv_ip6_name(&address.address.address6, text, sizeof(text));
    ip = text;
    char mask[65] = "";
    uv_ip6_name(&address.netmask.netmask6, mask, sizeof(mask));
    netmask = mask;
    family = "IPv6";
    ipv6 = true;
  }
  CefRefPtr<CefV8Value> entry = CefV8Value::CreateObject(nullptr);
  Set(entry, "address", CefV8Value::CreateString(ip));
  Set(entry, "netmask", CefV8Value::CreateString(netmask));
  Set(entry, "family", CefV8Value::CreateString(family));
  Set(entry, "mac", CefV8Value::CreateString(mac));
  if (ipv6) Set(entry, "scopeid", CefV8Value::CreateUInt(address.address.address6.sin6_scope_id));
  Set(entry, "internal", CefV8Value::CreateBool(address.is_internal != 0));
  return entry;
}

void GetInterfaceAddresses(CefRefPtr<CefV8Value>, const CefV8ValueList&,
                           CefRefPtr<CefV8Value>& retval, CefString& exception) {
  CefRefPtr<CefV8Value> result = CefV8Value::CreateObject(nullptr);
  uv_interface_address_t* addresses = nullptr;
  int count = 0;
  int err = uv_interface_addresses(&addresses, &count);
  // A platform without this call yields an empty object, not an exception.
  if (err == UV_ENOSYS) {
    retval = result;
    return;
  }
  if (err != 0) return UVSyscallException(err, "uv_interface_addresses", exception);
  for (int i = 0; i < count; ++i) {
    CefString name(addresses[i].name);
    CefRefPtr<CefV8Value> list = result->GetValue(name);
    // libuv lists one entry per address, so an interface with an IPv4 and an IPv6 address appears
    // twice. The first entry creates the array under its name and the second finds it there.
    if (!list || !list->IsArray()) {
      list = CefV8Value::CreateArray(0);
      Set(result, addresses[i].name, list);
    }
    // Writing at the current length appends, which keeps libuv's order within each interface.
    list->SetValue(list->GetArrayLength(), AddressEntry(addresses[i]));
  }
  uv_free_interface_addresses(addresses, count);
  retval = result;
}

void InitializeOsBinding(CefRefPtr<CefV8Value>& exports, Environment*, CefRefPtr<CefV8Context>,
                         void*) {
  exports = CefV8Value::CreateObject(nullptr);
  SetMethod(exports, "getHostname", Binding<GetHostname>());
  SetMethod(exports, "getOSType", Binding<GetOSType>());
  SetMethod(exports, "getOSRelease", Binding<GetOSRelease>());
  SetMethod(exports, "getCPUs", Binding<GetCPUs>());
  SetMethod(exports, "getFreeMem", Binding<GetFreeMem>());
  SetMethod(exports, "getTotalMem", Binding<GetTotalMem>());
  SetMethod(exports, "getUptime", Binding<GetUptime>());
  SetMethod(exports, "getLoadAvg", Binding<GetLoadAvg>());
  SetMethod(exports, "getHomeDirectory", Binding<GetHomeDirectory>());
  SetMethod(exports, "getInterfaceAddresses", Binding<GetInterfaceAddresses>());
  // A plain value rather than a method, since byte order is fixed when the host is compiled.
  Set(exports, "isBigEndian", CefV8Value::CreateBool(__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__));
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(os, InitializeOsBinding)
