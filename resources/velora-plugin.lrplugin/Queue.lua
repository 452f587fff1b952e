--[[
Queue.lua: commands are carried out one at a time, in the order they arrived.

A held key sends a command URL many times a second. Each one is queued here and a single worker
task drains the queue; a handler that waits (for write access, for a shell command) keeps the
others waiting behind it, so two changes never run at once and never overtake each other.
Lightroom runs plug-in code as cooperative tasks on one thread, so the `running` flag cannot race.

Whatever goes wrong, `running` must not stay set once the worker has stopped: every later command
would wait behind a worker that no longer exists until Lightroom restarts. Each command runs
protected, and so does the worker's own bookkeeping around it; an error there stops only the
current round, and a new worker takes the commands still waiting.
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

local function describe(value)
	local ok, text = pcall(tostring, value)
	return ok and text or "an error that cannot be shown"
end

-- Logs without ever raising: the log itself may be what failed.
local function warn(message)
	pcall(Sdk.warn, message)
end

local function runPending()
	while first <= last do
		local command = take()
		local ok, failure = Sdk.pcall(Commands.run, command)
		stats.handled = stats.handled + 1
		stats.last = command.path
		if not ok then
			stats.failed = stats.failed + 1
			Sdk.warn("command " .. tostring(command.path) .. " failed: " .. describe(failure))
		end
	end
end

local startWorker

local function drain()
	local before = first
	local ok, failure = Sdk.pcall(runPending)
	running = false
	if not ok then
		warn("command queue: " .. describe(failure) .. "; " .. (last - first + 1) .. " commands wait")
		-- A new worker only when this one got through a command, so a fault that strikes before
		-- any command never spins; the next command to arrive tries again.
		if first > before and first <= last then
			startWorker()
		end
	end
end

startWorker = function()
	running = true
	local ok, started = pcall(Sdk.startTask, "Velora commands", drain)
	if not (ok and started) then
		running = false
		warn("cannot start a task; " .. (last - first + 1) .. " commands wait")
	end
end

function Queue.submit(command)
	last = last + 1
	pending[last] = command
	if not running then
		startWorker()
	end
end

-- { handled, failed, pending, last } for the status dialog.
function Queue.stats()
	return { handled = stats.handled, failed = stats.failed, pending = last - first + 1, last = stats.last }
end

return Queue
