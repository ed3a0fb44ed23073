/*
 * Starts a Python script as a child process and learns its port from the first line it prints into
 * a pipe. The constructor blocks until that line or end of file arrives. A positive `_pid` marks a
 * child still to be stopped, and `Stop` clears it, so calling it again does nothing.
 */
#include "support/http_server.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "engine/app/source_tree.hpp"

namespace support {

HttpServer::HttpServer(const std::filesystem::path& folder) {
  const std::string script = (engine::SourceDir() / "tests/support/http_test_server.py").string();
  const std::string root = folder.string();
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("HttpServer: no pipe");
  _pid = fork();
  if (_pid < 0) throw std::runtime_error("HttpServer: fork failed");
  if (_pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execlp("python3", "python3", script.c_str(), root.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end open, a child that died silently would never cause end of file,
  // and the read would hang.
  close(out[1]);
  // The first line is the port.
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  _port = line.empty() ? 0 : std::stoi(line);
  if (_port <= 0) {
    // The destructor does not run when a constructor throws, so the child is ended here.
    Stop();
    throw std::runtime_error("HttpServer: " + script + " did not start");
  }
}

HttpServer::~HttpServer() { Stop(); }

std::string HttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void HttpServer::Stop() {
  if (_pid <= 0) return;
  kill(_pid, SIGTERM);
  int status = 0;
  waitpid(_pid, &status, 0);
  _pid = -1;
}

}  // namespace support
