/*
 * Serves scripted answers over loopback sockets. The accept thread polls the listening socket
 * together with a wake pipe and gives each accepted connection a thread, which reads one request,
 * looks up the answer by path, records the request, sends what the answer's kind demands and
 * closes. Routes, releases, recorded requests and the stop flag are shared under mutex_; changed_
 * is notified when a request is recorded, a path is released or the server stops. Stopping takes
 * two signals, because a thread blocked in poll does not notice a condition variable: the pipe
 * wakes the pollers, and the flag with changed_ wakes the waiters.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Tavoro::Test {
namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// An empty length leaves Content-Length out; the client then learns where the body ends from the
// connection closing.
std::string Head(const LocalHttpServer::Answer& a, const std::string& length) {
  std::string h = "HTTP/1.1 " + std::to_string(a.status) + " " + Reason(a.status) + "\r\n";
  h += "Content-Type: " + a.contentType + "\r\n";
  for (const auto& [name, value] : a.headers) h += name + ": " + value + "\r\n";
  if (!length.empty()) h += "Content-Length: " + length + "\r\n";
  h += "Connection: close\r\n\r\n";
  return h;
}

}  // namespace

LocalHttpServer::Answer LocalHttpServer::Text(int status, std::string body, std::string contentType) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  a.contentType = std::move(contentType);
  return a;
}

// Changes only the kind, so the status, headers and body of the given answer go out unaltered once
// it is released.
LocalHttpServer::Answer LocalHttpServer::Held(Answer then) {
  then.kind = Answer::Kind::Held;
  return then;
}

LocalHttpServer::Answer LocalHttpServer::Trickle(std::string body, std::chrono::milliseconds pause) {
  Answer a = Text(200, std::move(body));
  a.kind = Answer::Kind::Trickle;
  a.pause = pause;
  return a;
}

LocalHttpServer::Answer LocalHttpServer::Hang() {
  Answer a;
  a.kind = Answer::Kind::Hang;
  return a;
}

// Stores just the size; Serve generates the body block by block, so a huge answer is never held in
// memory.
LocalHttpServer::Answer LocalHttpServer::Huge(std::size_t bytes, bool declareLength) {
  Answer a;
  a.kind = Answer::Kind::Huge;
  a.hugeBytes = bytes;
  a.declareLength = declareLength;
  a.contentType = "application/octet-stream";
  return a;
}

LocalHttpServer::Answer LocalHttpServer::Garbage() {
  Answer a;
  a.kind = Answer::Kind::Garbage;
  return a;
}

LocalHttpServer::Answer LocalHttpServer::Redirect(std::string location) {
  Answer a = Text(302, "");
  a.headers.emplace_back("Location", std::move(location));
  return a;
}

LocalHttpServer::LocalHttpServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("LocalHttpServer: no socket");
  const int yes = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below, so servers
  // running side by side do not collide.
  addr.sin_port = 0;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 64) != 0)
    throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (pipe2(wakePipe_, O_CLOEXEC) != 0) throw std::runtime_error("LocalHttpServer: no pipe");
  // Started last, because AcceptLoop uses the listening socket and the wake pipe at once.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  {
    // Setting the flag under the mutex keeps a waiter from testing it, missing the notification
    // and then sleeping on.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  const char wake = 1;
  // The byte is never read, so the pipe stays readable and this one write reaches the accept
  // thread and the connections still reading a request.
  [[maybe_unused]] auto n = write(wakePipe_[1], &wake, 1);
  // The accept thread goes first: after this join nothing adds to connections_.
  acceptThread_.join();
  std::vector<std::thread> connections;
  {
    // The threads are moved out and joined without the mutex, since Serve takes it and could not
    // finish while it was held here.
    std::lock_guard<std::mutex> lock(mutex_);
    connections.swap(connections_);
  }
  for (auto& t : connections) t.join();
  // The descriptors outlive the joins because the threads poll them.
  close(listenFd_);
  close(wakePipe_[0]);
  close(wakePipe_[1]);
}

void LocalHttpServer::Route(const std::string& path, Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = std::move(answer);
  // Forgets an earlier release, so a held answer routed again waits for a new Release.
  released_.erase(path);
}

void LocalHttpServer::Release(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The mark stays until the path is routed again, so a release may come before the request, and
    // later requests are not held either.
    released_[path] = true;
  }
  changed_.notify_all();
}

std::string LocalHttpServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::size_t LocalHttpServer::RequestCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; }));
}

// Counts from the server's start, not from this call: with one request already recorded, n = 2
// waits for one more. On a timeout the result is the condition's last value.
bool LocalHttpServer::WaitForRequests(const std::string& path, std::size_t n, std::chrono::milliseconds guard) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, guard, [&] {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; })) >= n;
  });
}

void LocalHttpServer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    // Looked at before the listening socket, so a stop wins over connections still queued.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // A connection accepted after the flag was set gets no thread.
    if (stopping_) {
      close(fd);
      return;
    }
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

bool LocalHttpServer::Pause(std::chrono::milliseconds pause) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Requests and releases also notify changed_; the predicate makes the wait go on through those.
  changed_.wait_for(lock, pause, [this] { return stopping_; });
  return !stopping_;
}

bool LocalHttpServer::SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error return, where SIGPIPE would end the test process.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Collects bytes until the blank line, parses the head once, then reads on until Content-Length
// bytes of body are there. False means that the client closed, a call failed or the server is
// stopping; Serve then records nothing.
bool LocalHttpServer::ReadRequest(int fd, Request& out) {
  std::string data;
  char buf[4096];
  size_t headEnd = std::string::npos;
  size_t contentLength = 0;
  for (;;) {
    if (headEnd == std::string::npos) {
      // Searches all the data so far, because the blank line may be split between two reads.
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const std::string head = data.substr(0, headEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
        // A query string stays part of the path and must be in the route too.
        const size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
        out.method = first.substr(0, sp1);
        out.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // lineEnd is the line break before the header to read, so the header starts 2 further on.
        // The last one has no break after it, which gives npos and ends the loop.
        while (lineEnd != std::string::npos && lineEnd < head.size()) {
          const size_t next = head.find("\r\n", lineEnd + 2);
          const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
          if (auto colon = line.find(':'); colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            out.headers[Lower(line.substr(0, colon))] = value;
          }
          lineEnd = next;
        }
        if (auto it = out.headers.find("content-length"); it != out.headers.end()) contentLength = std::stoul(it->second);
      }
    }
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + contentLength) {
      out.body = data.substr(headEnd + 4, contentLength);
      return true;
    }
    // Waiting on the pipe as well keeps a silent client from blocking the join in the destructor.
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return false;
    if (fds[1].revents) return false;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
  }
}

void LocalHttpServer::Serve(int fd) {
  Request request;
  if (!ReadRequest(fd, request)) {
    close(fd);
    return;
  }
  Answer answer = Text(404, "no such path");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The answer is copied, so a later Route does not change one already being sent.
    if (auto it = routes_.find(request.path); it != routes_.end()) answer = it->second;
    // Recorded before answering, and for unknown paths too, so WaitForRequests can return while
    // the answer is still held or hanging.
    requests_.push_back(request);
  }
  changed_.notify_all();

  using Kind = Answer::Kind;
  switch (answer.kind) {
    case Kind::Hang: {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_; });
      break;
    }
    case Kind::Held: {
      bool go = false;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // The lookup adds a false entry for a path not yet released, so it changes the map and
        // needs the mutex.
        changed_.wait(lock, [&] { return stopping_ || released_[request.path]; });
        go = !stopping_;
      }
      if (go) SendAll(fd, Head(answer, std::to_string(answer.body.size())) + answer.body);
      break;
    }
    case Kind::Trickle: {
      if (!SendAll(fd, Head(answer, std::to_string(answer.body.size())))) break;
      // A body of 10 bytes goes out as 4, 4 and 2, with a pause before each piece, the first
      // included.
      for (size_t at = 0; at < answer.body.size(); at += 4) {
        if (!Pause(answer.pause) || !SendAll(fd, answer.body.substr(at, 4))) break;
      }
      break;
    }
    case Kind::Huge: {
      if (!SendAll(fd, Head(answer, answer.declareLength ? std::to_string(answer.hugeBytes) : ""))) break;
      const std::string block(64 * 1024, 'x');
      // The last block is cut to size: 100000 bytes go out as 65536 and then 34464.
      for (size_t sent = 0; sent < answer.hugeBytes; sent += block.size()) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (stopping_) break;
        }
        if (!SendAll(fd, block.substr(0, std::min(block.size(), answer.hugeBytes - sent)))) break;
      }
      break;
    }
    case Kind::Garbage: SendAll(fd, "this is not an HTTP answer at all\r\n\r\n"); break;
    case Kind::Normal: SendAll(fd, Head(answer, std::to_string(answer.body.size())) + answer.body); break;
  }
  shutdown(fd, SHUT_RDWR);
  close(fd);
}

}  // namespace Tavoro::Test
