# Two classes the run-time system could not tell apart.
class CustomerRecordA(name: string, age: int)
class CustomerRecordB(name: string, age: int)
class CustomerRecordC(name: string, age: int, city: string)
#! same_descriptor.b:3:7: error: expected classes the run-time system can tell apart, found `CustomerRecordB` with the same class descriptor as `CustomerRecordA` (line 2): the same first 12 characters of the name and the same field sizes
#! class CustomerRecordB(name: string, age: int)
#!       ^
#= 2
