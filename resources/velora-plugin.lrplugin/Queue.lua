--[[
Queue.lua: commands are carried out one at a time, in the order they arrived.

A held key sends a command URL many times a second. Each one is queued here and a single worker
task drains the queue; a handler that waits (for write access, for a shell command) keeps the
others waiting behind it, so two changes never run at once and never overtake each other.
Lightroom runs plug-in code as cooperative tasks on one thread, so the `running` flag cannot race.
]]

local Sdk = require("Sdk")
local Commands = require("Commands")

local Queue = {}

local pending, first, last = {}, 1, 0
local running = false
local stats = { handled = 0, failed = 0, last = nil }

local function take()
	local command = pending[first]
	pending[first] = nil
	first = first + 1
	return command
end

local function drain()
	while first <= last do
		local command = take()
		local ok, failure = Sdk.pcall(Commands.run, command)
		stats.handled = stats.handled + 1
		stats.last = command.path
		if not ok then
			stats.failed = stats.failed + 1
			Sdk.warn("command " .. tostring(command.path) .. " failed: " .. tostring(failure))
		end
	end
	running = false
end

function Queue.submit(command)
	last = last + 1
	pending[last] = command
	if running then
		return
	end
	running = true
	if not Sdk.startTask("Velora commands", drain) then
		running = false
		Sdk.warn("cannot start a task; " .. (last - first + 1) .. " commands wait")
	end
end

-- { handled, failed, pending, last } for the status dialog.
function Queue.stats()
	return { handled = stats.handled, failed = stats.failed, pending = last - first + 1, last = stats.last }
end

return Queue
