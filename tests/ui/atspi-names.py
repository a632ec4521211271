#!/usr/bin/python3
# What a screen reader reads of the exact odds dialog over AT-SPI (D-Bus): the tables by their
# names, each a table of its cells and of its shown column headers only, with no row header; the
# target box labelled by "Заточить до:" and the budget field named "Бюджет:". Exit status 1 with
# what differs; 0 when all holds.
import sys

import dbus

ACCESSIBLE = 'org.a11y.atspi.Accessible'
LABELLED_BY = 2  # AtspiRelationType

session = dbus.SessionBus()
address = dbus.Interface(session.get_object('org.a11y.Bus', '/org/a11y/bus'),
                         'org.a11y.Bus').GetAddress()
bus = dbus.bus.BusConnection(address)


class Node:
    def __init__(self, name, path):
        self.bus_name, self.path = str(name), str(path)
        self.object = bus.get_object(self.bus_name, self.path)
        self.accessible = dbus.Interface(self.object, ACCESSIBLE)
        properties = dbus.Interface(self.object, 'org.freedesktop.DBus.Properties')
        self.name = str(properties.Get(ACCESSIBLE, 'Name'))
        self.role = str(self.accessible.GetRoleName())
        self.properties = properties

    def children(self):
        return [Node(name, path) for name, path in self.accessible.GetChildren()]


def find_all(node, found):
    found.append(node)
    if node.role != 'table':
        for child in node.children():
            find_all(child, found)


failures = []
root = Node('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
nodes = []
for application in root.children():
    find_all(application, nodes)
dialogs = [node for node in nodes if node.role == 'dialog' and node.name == 'Точный расчет']
if len(dialogs) != 1:
    print('the dialog is not there')
    sys.exit(1)

tables = {node.name: node for node in nodes if node.role == 'table'}
for name, header_shown in (('Шансы по уровням', True), ('Деньги и предметы', False),
                           ('План до +10', True)):
    table = tables.get(name)
    if table is None:
        failures.append('no table named ' + name + ' among ' + ', '.join(tables))
        continue
    rows = int(table.properties.Get('org.a11y.atspi.Table', 'NRows'))
    columns = int(table.properties.Get('org.a11y.atspi.Table', 'NColumns'))
    roles = [child.role for child in table.children()]
    expected = (rows + (1 if header_shown else 0)) * columns
    if len(roles) != expected:
        failures.append('%s: %d children, expected %d' % (name, len(roles), expected))
    if roles.count('row header'):
        failures.append('%s: %d row headers, which are hidden' % (name, roles.count('row header')))
    headers = roles.count('column header')
    if headers != (columns if header_shown else 0):
        failures.append('%s: %d column headers' % (name, headers))

boxes = [node for node in nodes if node.role == 'combo box']
if len(boxes) != 1:
    failures.append('%d combo boxes' % len(boxes))
else:
    labels = []
    for relation, targets in boxes[0].accessible.GetRelationSet():
        if int(relation) == LABELLED_BY:
            labels += [Node(name, path).name for name, path in targets]
    if labels != ['Заточить до:']:
        failures.append('the target box is labelled by %s' % labels)
if not [node for node in nodes if node.role == 'text' and node.name == 'Бюджет:']:
    failures.append('no text field named Бюджет:')

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
