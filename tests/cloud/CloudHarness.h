#pragma once
// What the record's tests (and its load benchmark) start for real: a temporary folder, a
// PostgreSQL server of their own (initdb and pg_ctl, as an unprivileged user when run as root),
// the tivolan-cloud program on a free port, and plain HTTP exchanges with it over a socket.
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/record/Tokens.h"

#ifndef TIVOLAN_CLOUD_BINARY
#error "TIVOLAN_CLOUD_BINARY names the tivolan-cloud program to start"
#endif

namespace cloud_testing {

namespace fs = std::filesystem;

inline std::string readWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeWhole(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A fresh folder under the system's temporary one, removed with everything in it at the end.
// Others may pass through it (a PostgreSQL server run as another user keeps its files inside).
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        std::string pattern = (fs::temp_directory_path() / ("tivolan-" + name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        chmod(path_.c_str(), 0755);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A port on the loopback that was free a moment ago.
inline int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
    bool other = false;  // not this process's own
};

// Who runs a PostgreSQL server: this process's user, or "nobody" when that is root (the server
// refuses to run as root).
inline Identity postgresIdentity() {
    Identity id{getuid(), getgid(), false};
    if (geteuid() == 0) {
        if (passwd* pw = getpwnam("nobody")) id = Identity{pw->pw_uid, pw->pw_gid, true};
    }
    return id;
}

// Runs a program (no shell) and waits for it; its output goes to `log`. The exit status, or -1.
inline int runProgram(const std::vector<std::string>& argv, const Identity& as, const fs::path& workDir,
                      const fs::path& log) {
    pid_t pid = fork();
    if (pid == 0) {
        // The log is opened as the program's user, so that it may write there itself too.
        if (as.other && (setgroups(0, nullptr) != 0 || setgid(as.gid) != 0 || setuid(as.uid) != 0)) _exit(126);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        if (chdir(workDir.c_str()) != 0) _exit(126);
        std::vector<std::string> copy = argv;
        std::vector<char*> args;
        for (auto& a : copy) args.push_back(a.data());
        args.push_back(nullptr);
        std::string path = "PATH=/usr/bin:/bin", lang = "LC_ALL=C";
        char* env[] = {path.data(), lang.data(), nullptr};
        execve(args[0], args.data(), env);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string randomHex(std::size_t bytes) {
    std::random_device rd;
    std::string raw;
    for (std::size_t i = 0; i < bytes; ++i) raw.push_back(static_cast<char>(rd() & 0xff));
    return record::toHex(raw);
}

// A PostgreSQL 15 server of the test's own, in a folder of its own, on a free loopback port, with
// a random password for its one user. Stopped and removed at the end.
class PostgresServer {
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    static bool installed() { return fs::exists(fs::path(kBin) / "initdb") && fs::exists(fs::path(kBin) / "pg_ctl"); }

    bool start(const fs::path& folder, std::string& error) {
        if (!installed()) {
            error = "PostgreSQL 15 is not installed (scripts/setup.sh installs it)";
            return false;
        }
        id_ = postgresIdentity();
        dir_ = folder / "pg";
        fs::create_directories(dir_);
        if (id_.other && chown(dir_.c_str(), id_.uid, id_.gid) != 0) {
            error = "cannot hand the server's folder to its user";
            return false;
        }
        chmod(dir_.c_str(), 0700);
        password_ = randomHex(16);
        fs::path pwFile = dir_ / "password";
        writeWhole(pwFile, password_ + "\n");
        if (id_.other && chown(pwFile.c_str(), id_.uid, id_.gid) != 0) return false;
        chmod(pwFile.c_str(), 0600);
        log_ = dir_ / "server.log";
        int rc = runProgram({std::string(kBin) + "/initdb", "-D", (dir_ / "data").string(), "-U", "tivolan",
                             "--auth=scram-sha-256", "--pwfile=" + pwFile.string(), "-E", "UTF8", "--locale=C", "-N"},
                            id_, dir_, log_);
        fs::remove(pwFile);
        if (rc != 0) {
            error = "initdb failed: " + readWhole(log_);
            return false;
        }
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = freePort();
            rc = runProgram({std::string(kBin) + "/pg_ctl", "-D", (dir_ / "data").string(), "-l", log_.string(), "-w",
                             "-t", "60", "-o",
                             "-p " + std::to_string(port_) + " -k " + dir_.string() +
                                 " -c listen_addresses=127.0.0.1 -c max_connections=200",
                             "start"},
                            id_, dir_, log_);
            if (rc == 0) {
                running_ = true;
                return true;
            }
        }
        error = "the PostgreSQL server did not start: " + readWhole(log_);
        return false;
    }

    void stop() {
        if (!running_) return;
        runProgram({std::string(kBin) + "/pg_ctl", "-D", (dir_ / "data").string(), "-m", "fast", "-w", "stop"}, id_, dir_,
                   log_);
        running_ = false;
    }
    ~PostgresServer() { stop(); }

    // The address for --db; the password goes separately (PGPASSWORD), never on a command line.
    std::string address() const { return "postgresql://tivolan@127.0.0.1:" + std::to_string(port_) + "/postgres"; }
    const std::string& password() const { return password_; }
    // For a store opened in the test's own process.
    std::string conninfo() const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " user=tivolan dbname=postgres password=" + password_;
    }

private:
    Identity id_;
    fs::path dir_;
    fs::path log_;
    std::string password_;
    int port_ = 0;
    bool running_ = false;
};

// One running tivolan-cloud.
class CloudService {
public:
    // Starts it with `args` (on top of --port 0) and waits for the line that names its port.
    bool start(const fs::path& folder, const std::vector<std::string>& args, std::string& error,
               const std::vector<std::string>& env = {}) {
        log_ = folder / ("cloud-" + std::to_string(++starts_) + ".log");
        int out[2];
        if (pipe(out) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(out[0]);
            dup2(out[1], 1);
            close(out[1]);
            int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 2);
                close(fd);
            }
            for (const std::string& e : env) putenv(strdup(e.c_str()));
            std::vector<std::string> copy{TIVOLAN_CLOUD_BINARY, "--port", "0"};
            copy.insert(copy.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (line.find('\n') == std::string::npos) {
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
            pollfd p{out_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) break;
            char buf[256];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, size_t(n));
        }
        const std::string marker = "listening on http://127.0.0.1:";
        size_t at = line.find(marker);
        if (at == std::string::npos) {
            kill(SIGKILL);
            error = "tivolan-cloud did not start: " + line + readWhole(log_);
            return false;
        }
        port_ = std::atoi(line.c_str() + at + marker.size());
        return port_ > 0;
    }

    // Sends `sig` and waits for the process to end. Its exit status when it exited, else -1.
    int kill(int sig = SIGKILL) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (out_ >= 0) close(out_);
        out_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int stop() { return kill(SIGTERM); }
    bool alive() const {
        if (pid_ <= 0) return false;
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }
    ~CloudService() { kill(SIGKILL); }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string log() const { return readWhole(log_); }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    int starts_ = 0;
    fs::path log_;
};

// One HTTP answer as it came.
struct Answer {
    int status = 0;  // 0: no answer (the connection closed or failed)
    std::string headers;
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
    bool hasHeader(const std::string& name) const {
        std::string lower = headers, wanted = "\r\n" + name + ":";
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : wanted) c = char(std::tolower(static_cast<unsigned char>(c)));
        return lower.find(wanted) != std::string::npos;
    }
};

// A plain socket to the service that sends whatever bytes it is given, request after request on
// one connection while the service keeps it open, and reconnects when it has closed it.
class RawConnection {
public:
    explicit RawConnection(int port) : port_(port) {}
    ~RawConnection() { drop(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Sends `bytes` and reads one answer; a request the service cannot read may get none.
    Answer exchange(const std::string& bytes) {
        bool reused = fd_ >= 0;
        if (!reused && !connectNow()) return {};
        Answer a;
        if (sendAll(bytes)) a = readAnswer();
        if (a.status == 0 && reused) {
            // The service closed the kept-alive connection meanwhile: once more on a new one.
            drop();
            if (!connectNow()) return {};
            if (sendAll(bytes)) a = readAnswer();
        }
        if (a.status == 0 || closeAfter_) drop();
        return a;
    }

    void close() { drop(); }

    // Sends `bytes` on a new connection and ends the sending side: a request that claims more
    // body than it has is cut short at once instead of waiting for the service to time out.
    Answer exchangeAndClose(const std::string& bytes) {
        drop();
        if (!connectNow()) return {};
        Answer a;
        if (sendAll(bytes)) {
            shutdown(fd_, SHUT_WR);
            a = readAnswer();
        }
        drop();
        return a;
    }

    static std::string request(const std::string& method, const std::string& path, const std::string& token,
                               const std::optional<std::string>& body, bool keepAlive = true) {
        std::string r = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
        if (!keepAlive) r += "Connection: close\r\n";
        if (body) r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body->size()) + "\r\n";
        return r + "\r\n" + (body ? *body : std::string());
    }

private:
    bool connectNow() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return false;
        timeval tv{30, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port_));
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            drop();
            return false;
        }
        buffer_.clear();
        return true;
    }
    void drop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        buffer_.clear();
    }
    bool sendAll(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return true;
    }
    bool fill() {
        char buf[8192];
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return false;
        buffer_.append(buf, size_t(n));
        return true;
    }
    Answer readAnswer() {
        Answer a;
        closeAfter_ = true;
        size_t end;
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!fill()) return a;
        a.headers = buffer_.substr(0, end + 2);
        buffer_.erase(0, end + 4);
        if (a.headers.compare(0, 9, "HTTP/1.1 ") != 0 && a.headers.compare(0, 9, "HTTP/1.0 ") != 0) return {};
        a.status = std::atoi(a.headers.c_str() + 9);
        size_t length = 0;
        std::string lower = a.headers;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        size_t cl = lower.find("\r\ncontent-length:");
        if (cl != std::string::npos) length = size_t(std::atoll(lower.c_str() + cl + 17));
        closeAfter_ = lower.find("\r\nconnection: close") != std::string::npos;
        while (buffer_.size() < length)
            if (!fill()) return Answer{};
        a.body = buffer_.substr(0, length);
        buffer_.erase(0, length);
        return a;
    }

    int port_;
    int fd_ = -1;
    bool closeAfter_ = false;
    std::string buffer_;
};

// One request on a connection of its own.
inline Answer exchange(int port, const std::string& method, const std::string& path, const std::string& token = "",
                       const std::optional<std::string>& body = std::nullopt) {
    RawConnection c(port);
    return c.exchange(RawConnection::request(method, path, token, body, false));
}

}  // namespace cloud_testing
