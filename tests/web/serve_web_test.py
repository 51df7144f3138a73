# tests/web/serve_web_test.py — scripts/serve-web, the server behind ./play --web: bad options
# and a taken port are refused by name (before any build, with --check); it serves a site's
# files byte for byte with no encoding of its own, on 127.0.0.1 unless --lan, and prints the
# address; --lan warns that the network can reach it. Every request goes to 127.0.0.1.
#   python3 tests/web/serve_web_test.py <path of scripts/serve-web>
import os
import select
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.request

SERVE = None  # set from the command line


def listening_on(port):
    """The IPv4 addresses a socket listens on at this port, from the kernel's table."""
    with open("/proc/net/tcp") as table:
        rows = [line.split() for line in table.readlines()[1:]]
    found = []
    for row in rows:
        address, hex_port = row[1].split(":")
        if int(hex_port, 16) == port and row[3] == "0A":  # 0A: listening
            found.append(socket.inet_ntoa(bytes.fromhex(address)[::-1]))
    return found


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ServeWeb(unittest.TestCase):
    def run_serve(self, *args):
        return subprocess.run([sys.executable, SERVE, *args], capture_output=True, text=True, timeout=30)

    def start(self, folder, *args):
        """Starts the server; returns it and the lines it printed on stdout before serving."""
        server = subprocess.Popen([sys.executable, SERVE, *args, folder], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.terminate)
        lines = []
        while select.select([server.stdout], [], [], 10)[0]:
            line = server.stdout.readline()
            if not line:
                break
            lines.append(line.strip())
            if not select.select([server.stdout], [], [], 0.5)[0]:
                break
        return server, lines

    def site(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", folder]))
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write("<!doctype html><title>the page</title>")
        self.packed = bytes(range(256)) * 64
        with open(os.path.join(folder, "game.data.gz"), "wb") as f:
            f.write(self.packed)
        return folder

    def test_bad_options_are_refused_by_name(self):
        for args, said in [(["--port", "abc"], "'abc' is not a port"), (["--port", "0"], "'0' is not a port"),
                           (["--port", "65536"], "'65536' is not a port"), (["--port", "-1"], "--port"),
                           (["--port"], "--port"), (["--level", "3"], "unrecognized arguments: --level")]:
            with self.subTest(args=args):
                result = self.run_serve("--check", *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(said, result.stderr)

    def test_a_taken_port_is_refused_and_a_free_one_passes_the_check(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            result = self.run_serve("--check", "--port", str(port))
            self.assertEqual(result.returncode, 1)
            self.assertIn(f"cannot serve on 127.0.0.1 port {port}", result.stderr)
            self.assertIn("--port N", result.stderr)
        result = self.run_serve("--check", "--port", str(free_port()))
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)

    def test_a_folder_without_a_page_is_refused(self):
        result = self.run_serve("--port", str(free_port()), tempfile.gettempdir() + "/no-such-site")
        self.assertEqual(result.returncode, 1)
        self.assertIn("has no index.html", result.stderr)

    def test_serves_the_files_as_they_are_on_loopback(self):
        port = free_port()
        server, lines = self.start(self.site(), "--port", str(port))
        self.assertEqual(lines, [f"Open http://127.0.0.1:{port}/ in a browser on this computer"])
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/game.data.gz", timeout=10) as response:
            self.assertEqual(response.read(), self.packed)
            self.assertIsNone(response.headers.get("Content-Encoding"))
            self.assertIsNotNone(response.headers.get("Last-Modified"))
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=10) as response:
            self.assertIn(b"the page", response.read())
        self.assertEqual(listening_on(port), ["127.0.0.1"])

    def test_lan_warns_and_lists_the_network_addresses(self):
        port = free_port()
        server, lines = self.start(self.site(), "--lan", "--port", str(port))
        self.assertEqual(lines[0], f"Open http://127.0.0.1:{port}/ in a browser on this computer")
        for line in lines[1:]:
            self.assertRegex(line, rf"^or http://\d+\.\d+\.\d+\.\d+:{port}/ on a phone on the same network$")
            self.assertNotIn("//127.", line)
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/game.data.gz", timeout=10) as response:
            self.assertEqual(response.read(), self.packed)
        self.assertEqual(listening_on(port), ["0.0.0.0"])
        server.terminate()
        self.assertIn("WARNING: with --lan the game is served to every network", server.communicate(timeout=10)[1])


if __name__ == "__main__":
    SERVE = sys.argv.pop(1)
    unittest.main()
