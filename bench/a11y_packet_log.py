#!/usr/bin/python3
"""The packet log at the line rate with an accessibility client reading the window.

Run through bench/a11y_packet_log.sh, which gives it an X display and a session bus. Starts the
simulated rover at the line rate and `dorvik --packets` with Qt's accessibility always on, then
plays an AT-SPI client (python3-gi, Atspi) as a screen reader following the log would: it starts
an acquisition, shows the Packets page and ticks "Receive Enable" through the accessibility
tree, then every 100 ms asks for the list's rows and reads the newest row's cells, and with
"whole" also reads the list's children every second (one GetChildren call, as a tool dumping
the tree does). Meanwhile it times a cheap call into the window (the name of its frame) every
10 ms: the window answers it from its event loop, so the slowest answer is the longest pause of
that loop. Prints the rows logged, the growth of the program's resident memory per row, the
pauses and the slowest whole read.

    a11y_packet_log.py BUILD [SECONDS] [tail|whole]
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def find(node, predicate, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if predicate(node):
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), predicate, depth + 1)
            if found is not None:
                return found
    except gi.repository.GLib.Error:
        return None
    return None


def wait_for(what, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = what()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"a11y_packet_log: timed out waiting for {what.__doc__}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    whole = len(sys.argv) > 3 and sys.argv[3] == "whole"
    folder = tempfile.mkdtemp(prefix="dorvik-a11y-")
    link = os.path.join(folder, "rover")
    rover = subprocess.Popen([os.path.join(build, "dorvik-rover-sim"), "--link", link,
                              "--line-rate"], stdout=subprocess.DEVNULL)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    while not os.path.exists(link):
        time.sleep(0.05)
    program = subprocess.Popen([os.path.join(build, "dorvik"), "--port", link, "--packets"],
                               env=env, stderr=subprocess.DEVNULL)
    try:
        Atspi.init()
        desktop = Atspi.get_desktop(0)

        def app():
            """the program on the accessibility bus"""
            for i in range(desktop.get_child_count()):
                child = desktop.get_child_at_index(i)
                if child is not None and child.get_process_id() == program.pid:
                    return child
            return None

        application = wait_for(app)
        frame = wait_for(lambda: application.get_child_at_index(0))

        def start_button():
            """the acquisition's Start button, enabled once the rover answered"""
            acquisition = find(frame, lambda n: n.get_name() == "Acquisition")
            button = acquisition and find(acquisition, lambda n: n.get_name() == "Start" and
                                          n.get_role() == Atspi.Role.PUSH_BUTTON)
            if button and button.get_state_set().contains(Atspi.StateType.ENABLED):
                return button
            return None

        Atspi.Action.do_action(wait_for(start_button), 0)
        tabs = wait_for(lambda: find(frame, lambda n: n.get_role() == Atspi.Role.PAGE_TAB_LIST))
        for i in range(tabs.get_child_count()):
            tab = tabs.get_child_at_index(i)
            if tab.get_name() == "Packets":
                Atspi.Action.do_action(tab, 0)
        enable = wait_for(lambda: find(frame, lambda n: n.get_name() == "Receive Enable"))
        if not enable.get_state_set().contains(Atspi.StateType.CHECKED):
            Atspi.Action.do_action(enable, 0)
        log = wait_for(lambda: find(frame, lambda n: n.get_role() in (Atspi.Role.TREE,
                                                                      Atspi.Role.TREE_TABLE,
                                                                      Atspi.Role.TABLE)))
        table = Atspi.Table
        # The whole list's children in one call, as a client dumping the tree asks for them.
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                    None, GLib.VariantType("(s)"), 0, -1, None).unpack()[0]
        a11y = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def read_whole_list():
            a11y.call_sync(log.app.bus_name, log.path, "org.a11y.atspi.Accessible", "GetChildren",
                           None, None, 0, -1, None)

        time.sleep(2.0)  # the acquisition under way

        rows_before = table.get_n_rows(log)
        memory_before = resident_kib(program.pid)
        pauses = []
        last_read = 0.0
        last_dump = 0.0
        whole_reads = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            asked = time.monotonic()
            frame.get_name()
            pauses.append(time.monotonic() - asked)
            if asked - last_read >= 0.1:
                last_read = asked
                rows = table.get_n_rows(log)
                for column in range(table.get_n_columns(log)):
                    cell = table.get_accessible_at(log, rows - 1, column)
                    if cell is not None:
                        cell.get_name()
            if whole and asked - last_dump >= 1.0:
                last_dump = asked
                read_whole_list()
                whole_reads.append(time.monotonic() - asked)
            time.sleep(0.01)
        rows_after = table.get_n_rows(log)
        memory_after = resident_kib(program.pid)
        rows = rows_after - rows_before
        pauses.sort()
        print(f"rows logged        {rows} in {seconds:.0f} s")
        print(f"memory per row     {1024 * (memory_after - memory_before) / max(rows, 1):.0f} B"
              f" (resident {memory_before} -> {memory_after} KiB)")
        print(f"window answers     p50 {1000 * pauses[len(pauses) // 2]:.1f} ms, "
              f"p99 {1000 * pauses[int(len(pauses) * 0.99)]:.1f} ms, "
              f"max {1000 * pauses[-1]:.1f} ms")
        if whole_reads:
            print(f"whole list read    {len(whole_reads)} times, slowest "
                  f"{1000 * max(whole_reads):.1f} ms (the window answers nothing else meanwhile)")
    finally:
        program.send_signal(signal.SIGTERM)
        rover.send_signal(signal.SIGTERM)
        program.wait()
        rover.wait()


if __name__ == "__main__":
    main()
