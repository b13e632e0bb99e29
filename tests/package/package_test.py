"""The Debian package as a user gets it: built with CPack from the build tree, its contents and
control fields read with dpkg-deb, its menu entry checked with desktop-file-validate and its
software centre listing with appstreamcli, and the program unpacked into a scratch root (dpkg -x,
no root rights, no container) and run from there: with --help and --version without a display,
and once as the menu starts it, on the display of
scripts/with-test-peers.sh.

CTest runs it with the build tree's paths in the environment (tests/CMakeLists.txt); by hand:

    scripts/with-test-peers.sh env CPACK=cpack CPACK_CONFIG=build/CPackConfig.cmake \\
        BRIMVALE_VERSION=0.1.0 BRIMVALE_APPLICATION_ID=org.brimvale.Brimvale SOURCE_DIR=. \\
        QML_DIR=/usr/lib/x86_64-linux-gnu/qt6/qml /usr/bin/python3 tests/package/package_test.py
"""

import configparser
import os
import pathlib
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

VERSION = os.environ["BRIMVALE_VERSION"]
APPLICATION_ID = os.environ["BRIMVALE_APPLICATION_ID"]
SOURCE_DIR = pathlib.Path(os.environ["SOURCE_DIR"])
QML_DIR = pathlib.Path(os.environ["QML_DIR"])
MENU_ENTRY = f"usr/share/applications/{APPLICATION_ID}.desktop"
ICON = f"usr/share/icons/hicolor/scalable/apps/{APPLICATION_ID}.svg"
LISTING = f"usr/share/metainfo/{APPLICATION_ID}.metainfo.xml"


def output_of(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def without_display():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # A sanitizer build's leak report would end the run with its own exit code; leaks are the unit
    # tests' business, here only the program's answer counts.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def imported_qml_modules(qml_file):
    """The modules a QML file imports by name (not the files and folders it imports by path)."""
    return set(re.findall(r"^\s*import\s+([A-Za-z][\w.]*)", qml_file.read_text(), re.MULTILINE))


def qml_modules_needed():
    """Every Qt QML module our views load: their imports, and what those modules' qmldir files
    import or depend on in turn. Our own module is compiled into the program."""
    pending = set().union(*(imported_qml_modules(f) for f in SOURCE_DIR.joinpath("src").rglob("*.qml")))
    pending = {m for m in pending if m.split(".")[0] != "Brimvale"}
    found = {}
    while pending:
        module = pending.pop()
        qmldir = QML_DIR.joinpath(*module.split("."), "qmldir")
        if module in found or not qmldir.exists():
            continue  # a module built into the Qml library itself (QtQml) has no qmldir
        found[module] = qmldir
        pending |= set(re.findall(r"^(?:import|depends)\s+([\w.]+)", qmldir.read_text(), re.MULTILINE))
    return found


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp(prefix="brimvale-package-"))
        subprocess.run([os.environ["CPACK"], "--config", os.environ["CPACK_CONFIG"], "-B", str(cls.work)],
                       check=True, capture_output=True)
        (cls.deb,) = cls.work.glob("*.deb")
        cls.root = cls.work / "root"
        subprocess.run(["dpkg", "-x", str(cls.deb), str(cls.root)], check=True)
        cls.entry = configparser.ConfigParser(interpolation=None)
        cls.entry.optionxform = str  # keys are case-sensitive
        cls.entry.read(cls.root / MENU_ENTRY)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def field(self, name):
        return output_of("dpkg-deb", "--field", str(self.deb), name).strip()

    def test_holds_the_program_its_menu_entry_icon_and_listing_and_nothing_else(self):
        listing = output_of("dpkg-deb", "--contents", str(self.deb))
        files = {line.split()[-1].removeprefix("./") for line in listing.splitlines() if line.startswith("-")}
        self.assertEqual(files, {"usr/bin/brimvale", MENU_ENTRY, ICON, LISTING})
        self.assertRegex(listing, r"-rwxr-xr-x root/root .* \./usr/bin/brimvale\n")

    def test_control_fields_name_the_version_the_machine_and_every_runtime_dependency(self):
        self.assertEqual(self.field("Package"), "brimvale")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Architecture"), output_of("dpkg", "--print-architecture").strip())
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+>$")
        self.assertTrue(self.field("Description"))
        depends = {d.split()[0] for d in self.field("Depends").split(", ")}
        # Found by dpkg-shlibdeps from the binary's own links.
        self.assertLessEqual({"libqt6core6", "libqt6quick6", "libpulse0", "libwayland-client0"}, depends)
        # Qt's platform plugin for Wayland sessions, loaded by name.
        self.assertIn("qt6-wayland", depends)
        # Loaded at run time, where dpkg-shlibdeps cannot see them: each module's owner by dpkg.
        modules = qml_modules_needed()
        self.assertIn("QtQuick", modules)
        for module, qmldir in modules.items():
            with self.subTest(module=module):
                owner = output_of("dpkg", "--search", str(qmldir)).split(":")[0]
                self.assertIn(owner, depends, f"the package does not depend on {owner}, which holds {module}")

    def test_menu_entry_is_valid_and_names_the_packaged_program_and_icon(self):
        check = subprocess.run(["desktop-file-validate", str(self.root / MENU_ENTRY)], capture_output=True,
                               text=True)
        self.assertEqual((check.returncode, check.stdout + check.stderr), (0, ""))
        entry = self.entry["Desktop Entry"]
        self.assertEqual(entry["Exec"], "brimvale")
        self.assertEqual(entry["Icon"], pathlib.Path(ICON).stem)
        self.assertEqual(entry["Categories"], "Utility;")
        icon = ElementTree.parse(self.root / ICON).getroot()
        self.assertEqual(icon.tag, "{http://www.w3.org/2000/svg}svg")
        _, _, width, height = icon.get("viewBox").split()
        self.assertEqual(width, height, "the icon is not square")

    def test_software_centre_listing_is_valid_and_names_the_menu_entry_and_this_release(self):
        check = subprocess.run(["appstreamcli", "validate", "--no-net", "--no-color", str(self.root / LISTING)],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        listing = ElementTree.parse(self.root / LISTING).getroot()
        self.assertEqual(listing.findtext("id"), APPLICATION_ID)
        self.assertEqual(listing.findtext("launchable"), pathlib.Path(MENU_ENTRY).name)
        self.assertTrue((self.root / MENU_ENTRY).exists())
        self.assertEqual(listing.findtext("provides/binary"), "brimvale")
        self.assertEqual([r.get("version") for r in listing.iter("release")], [VERSION])

    def test_packaged_program_answers_help_and_version_without_a_display(self):
        program = str(self.root / "usr/bin/brimvale")
        cases = [
            (["--version"], 0, f"Brimvale {VERSION}\n", ""),
            (["-v"], 0, f"Brimvale {VERSION}\n", ""),
            (["--help"], 0, "--version", ""),
            (["--no-such-option"], 2, "", "Unknown option 'no-such-option'"),
            (["--version=2"], 2, "", "--version"),
            (["stray"], 2, "", "unexpected argument 'stray'"),
        ]
        for arguments, status, out, err in cases:
            with self.subTest(arguments=arguments):
                answer = subprocess.run([program, *arguments], env=without_display(), capture_output=True,
                                        text=True, timeout=30)
                self.assertEqual(answer.returncode, status, answer.stderr)
                if status == 0:
                    self.assertIn(out, answer.stdout)
                    self.assertEqual(answer.stderr, "")
                else:
                    self.assertEqual(answer.stdout, "")
                    self.assertIn(err, answer.stderr)
                    self.assertIn("brimvale --help", answer.stderr)

    def test_started_as_the_menu_starts_it_its_windows_match_the_menu_entry(self):
        entry = self.entry["Desktop Entry"]
        env = without_display()
        env["DISPLAY"] = os.environ["DISPLAY"]
        env["PATH"] = f"{self.root / 'usr/bin'}:{env['PATH']}"
        log = self.work / "brimvale.log"
        with log.open("w") as sink:
            program = subprocess.Popen(entry["Exec"].split(), env=env, stdout=sink, stderr=subprocess.STDOUT)
        try:
            windows = []
            deadline = time.monotonic() + 30
            while not windows and program.poll() is None and time.monotonic() < deadline:
                time.sleep(0.2)
                search = subprocess.run(["xdotool", "search", "--pid", str(program.pid)], capture_output=True,
                                        text=True)
                windows = search.stdout.split()
            self.assertTrue(windows, "no window of the program appeared:\n" + log.read_text())
            for window in windows:
                wm_class = output_of("xprop", "-id", window, "WM_CLASS")
                self.assertEqual(re.findall(r'"([^"]*)"', wm_class), ["brimvale", entry["StartupWMClass"]])
        finally:
            program.send_signal(signal.SIGTERM)
            try:
                status = program.wait(20)
            except subprocess.TimeoutExpired:
                program.kill()
                raise
        self.assertEqual(status, 0, "the program did not end cleanly on SIGTERM:\n" + log.read_text())


if __name__ == "__main__":
    unittest.main()
