#pragma once
// Mounts that only the calling thread of a test (and what it starts) sees,
// in a mount namespace of its own: a small tmpfs, a disk that fills up, and
// a folder seen again read-only, which holds for root too. Mounting needs
// the right to (root, not in every container): without it nothing is
// mounted and mounted() is false.
#include <sched.h>
#include <sys/mount.h>

#include <cstddef>
#include <string>
#include <utility>

namespace hlv::testing {

class PrivateMount {
 public:
  // A tmpfs of `bytes` over `folder`.
  static PrivateMount SmallDisk(const std::string& folder, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    return PrivateMount(folder, OwnNamespace() && mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0);
  }
  // `folder` over itself, read-only.
  static PrivateMount ReadOnly(const std::string& folder) {
    const bool bound = OwnNamespace() && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    PrivateMount view(folder, bound);
    if (bound && mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) view.Undo();
    return view;
  }
  PrivateMount(PrivateMount&& other) noexcept : folder_(other.folder_), mounted_(other.mounted_) {
    other.mounted_ = false;
  }
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;
  ~PrivateMount() { Undo(); }

  bool mounted() const { return mounted_; }

 private:
  PrivateMount(std::string folder, bool mounted) : folder_(std::move(folder)), mounted_(mounted) {}
  // Private propagation, so that nothing mounted here reaches the machine.
  static bool OwnNamespace() {
    static const bool own = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
  }
  void Undo() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    mounted_ = false;
  }

  std::string folder_;
  bool mounted_;
};

}  // namespace hlv::testing
