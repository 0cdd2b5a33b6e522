#include "src/fs/fs_stats.h"

#include "src/environment.h"

double TimeToMilliseconds(const uv_timespec_t& time) {
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_nsec / 1000000);
}

CefRefPtr<CefV8Value> NewStatsObject(Environment* environment, const uv_stat_t& stat) {
  if (!environment) return nullptr;
  CefRefPtr<CefV8Value> constructor = environment->stats_constructor();
  CefRefPtr<CefV8Value> construct = environment->construct_helper();
  if (!constructor || !construct) return nullptr;
  const CefV8ValueList arguments = {
      CefV8Value::CreateUInt(static_cast<uint32_t>(stat.st_dev)),
      CefV8Value::CreateUInt(static_cast<uint32_t>(stat.st_mode)),
      CefV8Value::CreateUInt(static_cast<uint32_t>(stat.st_nlink)),
      CefV8Value::CreateUInt(static_cast<uint32_t>(stat.st_uid)),
      CefV8Value::CreateUInt(static_cast<uint32_t>(stat.st_gid)),
      CefV8Value::CreateUInt(static_cast<uint32_t>(stat.st_rdev)),
      CefV8Value::CreateUndefined(),
      CefV8Value::CreateDouble(static_cast<double>(stat.st_ino)),
      CefV8Value::CreateDouble(static_cast<double>(stat.st_size)),
      CefV8Value::CreateUndefined(),
      CefV8Value::CreateDouble(TimeToMilliseconds(stat.st_atim)),
      CefV8Value::CreateDouble(TimeToMilliseconds(stat.st_mtim)),
      CefV8Value::CreateDouble(TimeToMilliseconds(stat.st_ctim)),
      CefV8Value::CreateDouble(TimeToMilliseconds(stat.st_birthtim)),
  };
  return construct->ExecuteFunction(constructor, arguments);
}
