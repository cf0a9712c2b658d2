#!/usr/bin/env python3
"""Writes the benchmark's synthetic registry as a .reg file and lays the files
it names into the prefix's drive C:.

plant-registry.py <drive_c folder> <reg file> <extensions> <classes>

Extension i: HKLM\\Software\\Classes\\.vbNNNNN with the program identifier
VeltrixBench.DocNNNNN (DefaultIcon, shell\\open\\command; every second one also
shell\\edit\\command through %SystemRoot%, every fourth an OpenWithProgids key).
Class j: HKLM\\Software\\Classes\\CLSID\\{...} with an InprocServer32 DLL, a
LocalServer32 program beside it (j % 4 == 1) or a LocalServer32 program only
(j % 4 == 3), ProgID and VersionIndependentProgID, and the program identifier
key VeltrixBench.ServerNNNNN. A third of both (index % 3 == 2) name files
that do not exist: half of those in vendor folders that exist, half in
vendor folders that do not.
"""
import os
import sys

VENDORS = 200


def vendor_folder(index, present):
    if present or index % 2 == 0:
        return "C:\\Program Files\\Bench Vendor %03d" % (index % VENDORS)
    return "C:\\Program Files\\Bench Gone %03d" % (index % VENDORS)


def reg_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    drive_c, reg_path, extensions, classes = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    classes_key = "HKEY_LOCAL_MACHINE\\Software\\Classes"
    files = []
    lines = ["Windows Registry Editor Version 5.00", ""]

    def key(path, values):
        lines.append("[%s\\%s]" % (classes_key, path))
        for name, data in values:
            lines.append("%s=%s" % ("@" if name is None else reg_text(name), reg_text(data)))
        lines.append("")

    for i in range(extensions):
        present = i % 3 != 2
        program = "%s\\app%05d.exe" % (vendor_folder(i, present), i)
        if present:
            files.append(program)
        ext, progid = ".vb%05d" % i, "VeltrixBench.Doc%05d" % i
        key(ext, [(None, progid), ("Content Type", "application/x-veltrix-bench-%05d" % i)])
        if i % 4 == 0:
            key(ext + "\\OpenWithProgids", [(progid, "")])
        key(progid, [(None, "Veltrix bench document %05d" % i)])
        key(progid + "\\DefaultIcon", [(None, program + ",0")])
        key(progid + "\\shell\\open\\command", [(None, '"%s" "%%1"' % program)])
        if i % 2 == 0:
            key(progid + "\\shell\\edit\\command", [(None, '%SystemRoot%\\system32\\notepad.exe "%1"')])

    for j in range(classes):
        present = j % 3 != 2
        folder = vendor_folder(j, present)
        library, program = "%s\\srv%05d.dll" % (folder, j), "%s\\srv%05d.exe" % (folder, j)
        clsid = "{B1E7C0DE-0000-4000-8000-%012X}" % j
        progid = "VeltrixBench.Server%05d" % j
        base = "CLSID\\" + clsid
        key(base, [(None, "Veltrix bench class %05d" % j)])
        if j % 4 != 3:
            key(base + "\\InprocServer32", [(None, library), ("ThreadingModel", "Apartment")])
            if present:
                files.append(library)
        if j % 4 in (1, 3):
            key(base + "\\LocalServer32", [(None, '"%s" /automation' % program)])
            if present:
                files.append(program)
        key(base + "\\ProgID", [(None, progid + ".1")])
        key(base + "\\VersionIndependentProgID", [(None, progid)])
        key(progid, [(None, "Veltrix bench server %05d" % j)])
        key(progid + "\\CLSID", [(None, clsid)])
        key(progid + "\\CurVer", [(None, progid + ".1")])

    with open(reg_path, "w", encoding="utf-16", newline="\r\n") as reg:
        reg.write("\n".join(lines) + "\n")

    for path in files:
        host = os.path.join(drive_c, *path[3:].split("\\"))
        os.makedirs(os.path.dirname(host), exist_ok=True)
        open(host, "wb").close()
    print("planted %d extensions, %d classes, %d files" % (extensions, classes, len(files)))


if __name__ == "__main__":
    main()
