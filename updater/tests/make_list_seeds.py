"""Writes the seed inputs of the update-list fuzz target into folder argv[1]:
lists plain and gzip-compressed."""
import gzip
import pathlib
import sys

LISTS = {
    'core': '<updates><update>Core</update><version>0.3.2.44201</version></updates>',
    'plugins': ('<updates><version>0.3.2.44200</version><list>'
                '<plugin id="5E570001-7E57-4A11-8000-000000000001" version="1.2.3.5"/>'
                '<plugin id="00000000-0000-0000-0000-000000000000" version="9.0.0.0"/>'
                '<plugin id="a&amp;b c" version="1.0.0.0"/></list></updates>'),
    'details': ('<update><update>Title</update><version>1.0.0.0</version><date>today</date>'
                '<url>https://example.invalid/</url><note>Notes</note></update>'),
    # Just past the depth bound of downloaded documents.
    'deep': '<updates>' + '<a>' * 1100,
}


def main():
    folder = pathlib.Path(sys.argv[1])
    for name, text in LISTS.items():
        body = ('<?xml version="1.0" encoding="UTF-8"?>\n' + text).encode('utf-8')
        (folder / name).write_bytes(body)
        (folder / (name + '.gz')).write_bytes(gzip.compress(body, mtime=0))


if __name__ == '__main__':
    sys.exit(main())
