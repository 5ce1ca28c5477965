#!/usr/bin/python3
"""The manual is one well-formed HTML page: every element closed in order,
every in-page link pointing at an id that exists, no id used twice."""
import sys
from html.parser import HTMLParser

VOID = {"meta", "br", "img", "link", "input", "hr"}


class Check(HTMLParser):
    def __init__(self):
        super().__init__()
        self.stack, self.errors, self.ids, self.links = [], [], [], []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.append(attrs["id"])
        if tag == "a" and attrs.get("href", "").startswith("#"):
            self.links.append(attrs["href"][1:])
        if tag not in VOID:
            self.stack.append((tag, self.getpos()))

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1][0] != tag:
            self.errors.append(f"</{tag}> at line {self.getpos()[0]} closes {self.stack[-1:]}")
        else:
            self.stack.pop()


def main():
    check = Check()
    with open(sys.argv[1], encoding="utf-8") as f:
        check.feed(f.read())
    problems = list(check.errors)
    problems += [f"unclosed <{t}> from line {p[0]}" for t, p in check.stack]
    problems += [f"id {i} used twice" for i in sorted(set(check.ids)) if check.ids.count(i) > 1]
    problems += [f"link to missing #{l}" for l in check.links if l not in check.ids]
    if len(check.links) < 5:
        problems.append("the table of contents has fewer than 5 links")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
