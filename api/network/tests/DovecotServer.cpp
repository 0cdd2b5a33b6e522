/*
 * Runs a private Dovecot POP3 server for tests, with one mailbox filled from the given messages.
 * The constructor writes certificates, mailbox, password file and configuration into a temporary
 * folder, starts the server and waits until it can be reached on a plain and a TLS port. If the
 * certificates or a suitable user are missing, it returns before anything is started.
 */
#include "api/network/tests/DovecotServer.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {
// Dovecot refuses to serve mail as root: as root the mailbox belongs to the
// dovecot user, otherwise to the user running the tests.
struct MailUser {
  std::string name;
  unsigned uid;
  unsigned gid;
};

// The entry points into storage owned by the C library, so its values are copied out at once. An
// empty name means that no user was found.
MailUser PickMailUser() {
  const passwd* entry = geteuid() == 0 ? getpwnam("dovecot") : getpwuid(geteuid());
  if (!entry) return {"", 0, 0};
  return {entry->pw_name, entry->pw_uid, entry->pw_gid};
}
}  // namespace

DovecotServer::DovecotServer(const std::vector<std::string>& messages) {
  const std::string& dir = folder_.path();
  if (!MakeCertificates(dir)) return;
  MailUser user = PickMailUser();
  if (user.name.empty()) return;
  std::string home = dir + "/alice";
  // A Maildir consists of the folders new, cur and tmp; "run" takes the server's sockets and
  // state.
  std::system(("mkdir -p '" + home + "/Maildir/new' '" + home + "/Maildir/cur' '" + home + "/Maildir/tmp' '" + dir +
               "/run'")
                  .c_str());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // The index makes the names unique and rising: "1000.M0.test", then "1001.M1.test".
    WriteFile(home + "/Maildir/new/" + std::to_string(1000 + i) + ".M" + std::to_string(i) + ".test", messages[i]);
  }
  std::string ids = std::to_string(user.uid) + ":" + std::to_string(user.gid);
  // Laid out like a passwd line, with ids and home folder, because the configuration uses this one
  // file for both passdb and userdb.
  WriteFile(dir + "/passwd", "alice:{PLAIN}secret:" + ids + "::" + home + "::\n");
  // Comes after the messages are written, so that they too belong to the mail user; as root they
  // would otherwise stay root's.
  std::system(("chown -R " + ids + " '" + home + "'").c_str());

  plain_port_ = ServerProcess::FreePort();
  do {
    // Nothing listens on the first port yet, so FreePort could offer it again.
    secure_port_ = ServerProcess::FreePort();
  } while (secure_port_ == plain_port_);
  // Dovecot switches to these two accounts when started as root; other users cannot switch, so
  // both are then the current user.
  std::string internal = geteuid() == 0 ? "dovecot" : user.name;
  std::string login = geteuid() == 0 ? "dovenull" : user.name;
  // Paths lie inside the temporary folder, which keeps this server apart from an installed one.
  // first_valid_uid is lowered because system accounts such as dovecot have small ids.
  WriteFile(dir + "/dovecot.conf",
            "base_dir = " + dir + "/run\n"
            "state_dir = " + dir + "/run\n"
            "log_path = " + dir + "/dovecot.log\n"
            "protocols = pop3\n"
            "listen = 127.0.0.1\n"
            "ssl = yes\n"
            "ssl_cert = <" + dir + "/server.crt\n"
            "ssl_key = <" + dir + "/server.key\n"
            "disable_plaintext_auth = no\n"
            "auth_mechanisms = plain login\n"
            "mail_location = maildir:~/Maildir\n"
            "first_valid_uid = 1\n"
            "auth_failure_delay = 0\n"
            "default_internal_user = " + internal + "\n"
            "default_login_user = " + login + "\n"
            "passdb {\n  driver = passwd-file\n  args = " + dir + "/passwd\n}\n"
            "userdb {\n  driver = passwd-file\n  args = " + dir + "/passwd\n}\n"
            // Failed logins are answered at once: no growing penalty per address.
            "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n}\n"
            "service pop3-login {\n"
            "  inet_listener pop3 {\n    port = " + std::to_string(plain_port_) + "\n  }\n"
            "  inet_listener pop3s {\n    port = " + std::to_string(secure_port_) + "\n    ssl = yes\n  }\n"
            "}\n");
  // -F keeps Dovecot in the foreground, so the started process is the server itself and not a
  // parent that exits at once.
  process_ = std::make_unique<ServerProcess>(
      std::vector<std::string>{"/usr/sbin/dovecot", "-F", "-c", dir + "/dovecot.conf"}, false);
  running_ = ServerProcess::WaitForPort(plain_port_) && ServerProcess::WaitForPort(secure_port_);
}

// Ends the process before any member is destroyed, so the folder is still there while the server
// stops.
DovecotServer::~DovecotServer() { process_.reset(); }
