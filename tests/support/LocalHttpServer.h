#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tavoro::Test {

// A small HTTP/1.1 server on 127.0.0.1 for tests: plain sockets, one thread to accept and one per
// connection, scripted answers by path (404 for any other path). Started by the constructor on a
// free port, stopped by the destructor, which also ends every answer still held or hanging.
class LocalHttpServer {
 public:
  struct Answer {
    enum class Kind {
      // Status line, headers and body at once.
      Normal,
      // Nothing is sent until Release(path) (or the server stops): a server that takes its time
      // without the test sleeping.
      Held,
      // The headers, then the body a few bytes at a time with `pause` between pieces.
      Trickle,
      // The request is read and never answered.
      Hang,
      // `hugeBytes` of body, streamed; with or without a Content-Length saying so.
      Huge,
      // Bytes that are not HTTP at all, then the connection closes.
      Garbage,
    };
    Kind kind = Kind::Normal;
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::chrono::milliseconds pause{0};
    std::size_t hugeBytes = 0;
    bool declareLength = true;
    // More header lines ("Location", ...).
    std::vector<std::pair<std::string, std::string>> headers;
  };
  struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };

  static Answer Text(int status, std::string body, std::string contentType = "text/plain");
  static Answer Json(std::string body) { return Text(200, std::move(body), "application/json"); }
  static Answer Bytes(std::string body, std::string contentType) { return Text(200, std::move(body), std::move(contentType)); }
  static Answer Held(Answer then);
  static Answer Trickle(std::string body, std::chrono::milliseconds pause);
  static Answer Hang();
  static Answer Huge(std::size_t bytes, bool declareLength);
  static Answer Garbage();
  static Answer Redirect(std::string location);

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Answers requests for `path` ("/settings.json") from now on.
  void Route(const std::string& path, Answer answer);
  // Lets held answers of `path` go out.
  void Release(const std::string& path);
  // "http://127.0.0.1:PORT/path".
  std::string Url(const std::string& path) const;
  int port() const { return port_; }

  std::vector<Request> Requests() const;
  std::size_t RequestCount(const std::string& path) const;
  // Waits until `n` requests for `path` have been read, or the guard passes.
  bool WaitForRequests(const std::string& path, std::size_t n, std::chrono::milliseconds guard = std::chrono::seconds(10));

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool ReadRequest(int fd, Request& out);
  bool SendAll(int fd, const std::string& data);
  // Waits for `pause` or the server's stop; false once stopping.
  bool Pause(std::chrono::milliseconds pause);

  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::string, Answer> routes_;
  std::map<std::string, bool> released_;
  std::vector<Request> requests_;
  std::vector<std::thread> connections_;
};

}  // namespace Tavoro::Test
